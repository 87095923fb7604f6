// The earlier carousel layout's episode card and module banner, and the card's expand effect:
// on their own, and against the current carousel of the sample backend.
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/records/ModuleProgress.h"
#include "model/records/TrainingModuleData.h"
#include "platform/testing/TestDevice.h"
#include "scenes/EarlierEpisodePanels.h"
#include "services/ui/UiLayout.h"
#include "tests/training/TrainingWorld.h"
#include "training/EpisodePresenter.h"
#include "training/SeasonBannerPresenter.h"
#include "training/widgets/ExpandFX.h"

#include <gtest/gtest.h>

using training_test::TrainingWorld;

namespace {

// Members are initialised from top to bottom, so the device and the driver exist before the root
// canvas is made, and they are destroyed after the root pointer is gone. The order must stay as it
// is.
struct Canvas {
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    engine::GameObject* root{UiLayout::Canvas("Root", 0)};
};

// A session of a test module: its role-play's status (-1: no role-play) and its other games'.
struct SessionSpec {
    // Statuses follow the progress records: 0 is not played, 1 is played without passing, 2 is
    // passed. So {1, {0, 2}} is a session with a failed role-play, one untouched quiz and one
    // passed quiz.
    int rolePlay;
    std::vector<int> others;
};

// The sessions and their progress stand in the same order and share ids. The progress is held by
// value, so a pointer to it handed to a presenter is good only while this object lives.
struct Module {
    std::shared_ptr<TrainingModuleData> data;
    ModuleProgress progress;
};

// Session i has id 500 + i, its role-play "Role-play {i+1}" (id 600 + i), its other games
// "Quiz {i+1}.{g+1}" (id 700 + 10 i + g). A role-play that was played scored 40, a passed one 85.
Module MakeModule(const std::vector<SessionSpec>& sessions)
{
    Module module;
    module.data = std::make_shared<TrainingModuleData>();
    module.data->Name = "Season Test";
    for (size_t i = 0; i < sessions.size(); ++i) {
        auto session = std::make_shared<TrainingSessionData>();
        session->DatabaseId = 500 + static_cast<int32_t>(i);
        TrainingSessionProgress progress;
        progress.SessionId = session->DatabaseId;
        // Adds a game and its progress record together under one id, which keeps the two lists in
        // step. It captures the session and progress of the current round by reference and must
        // not outlive that round.
        auto add = [&](int32_t id, const std::string& name, GameTypeDefine type, int status) {
            auto game = std::make_shared<GameData>();
            game->DatabaseId = id;
            game->TrainingSessionId = session->DatabaseId;
            game->Name = name;
            game->GameType = type;
            session->Games.push_back(game);
            GameProgress p;
            p.GameId = id;
            p.ProgressStatus = status;
            p.HighestScore = status == 2 ? 85 : status == 1 ? 40 : 0;
            progress.GameProgresses.push_back(p);
        };
        const std::string number = std::to_string(i + 1);
        // The quizzes go in before the role-play. A presenter that took a session's first game for
        // its role-play would therefore offer "Quiz 1.1" where the tests expect "Role-play 1".
        for (size_t g = 0; g < sessions[i].others.size(); ++g)
            add(700 + 10 * static_cast<int32_t>(i) + static_cast<int32_t>(g),
                "Quiz " + number + "." + std::to_string(g + 1), GameTypeDefine::MultipleChoiceText,
                sessions[i].others[g]);
        if (sessions[i].rolePlay >= 0)
            add(600 + static_cast<int32_t>(i), "Role-play " + number, GameTypeDefine::Simulation3D,
                sessions[i].rolePlay);
        module.data->TrainingSessions.push_back(session);
        // The progress is copied into the module here, so this has to come after the last call of
        // add; a record added later would be lost.
        module.progress.SessionProgresses.push_back(progress);
    }
    return module;
}

// A null reference counts as not shown, and so does a button that is active itself but sits below
// an inactive parent.
bool Shown(const engine::Ref<engine::Button>& button)
{
    return button && button->gameObject()->activeInHierarchy();
}

// Gives an empty string when the button has no image or the image has no sprite, but the banner's
// button itself must be set.
std::string ButtonPicture(const SeasonBannerPresenter* banner)
{
    auto* image = banner->_topBannerButton->gameObject()->GetComponent<engine::Image>();
    return image && image->sprite() ? image->sprite()->name() : std::string();
}

// True for index childCount - 1, for example 2 among three siblings. The rect must have a parent.
bool IsLastSibling(const engine::RectTransform* rect)
{
    return rect->GetSiblingIndex() == rect->parent()->childCount() - 1;
}

std::string ActiveScene()
{
    auto* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

} // namespace

// Each case builds a module from its sessions, constructs the banner with it and checks the offer,
// the game, the stored order, the button and the banner in front. The sessions are written as
// {role-play status, {quiz statuses}}, so {2, {0, 0}} is a passed role-play with two unplayed
// quizzes.
TEST(SeasonBanner, OffersTheFirstRolePlayNotPassedElseTheFirstGameNotPlayedElseTheCompletion)
{
    using Offer = SeasonBannerPresenter::Offer;
    struct Case {
        const char* what;
        std::vector<SessionSpec> sessions;
        bool withProgress;
        Offer offer;
        const char* game;   // the game the button launches; empty for none
        int sessionOrder;   // the episode index stored at the launch
        const char* number; // the role-play's number on the banner
        const char* picture;
    };
    // In the first case both role-plays have status 2, so the search goes on to the quizzes: 1.1
    // was played, 2.1 was not, and its session has index 1. In the fifth case the offered
    // role-play sits in the third session, but the one before it has none and is skipped in the
    // count, which gives order 1 and number "2".
    const Case cases[] = {
        {"all role-plays passed, a quiz unplayed",
         {{2, {1}}, {2, {0, 0}}},
         true,
         Offer::KeepGoing,
         "Quiz 2.1",
         1,
         "",
         "banner_quick_play"},
        {"everything played, every role-play passed",
         {{2, {1}}, {2, {2}}},
         true,
         Offer::Complete,
         "",
         -1,
         "",
         ""},
        {"the second role-play played and failed",
         {{2, {1}}, {1, {0}}, {0, {0}}},
         true,
         Offer::RolePlay,
         "Role-play 2",
         1,
         "2",
         "banner_replay"},
        {"nothing played",
         {{0, {0}}, {0, {0}}},
         true,
         Offer::RolePlay,
         "Role-play 1",
         0,
         "1",
         "banner_quick_play"},
        {"a session without a role-play does not count",
         {{2, {1}}, {-1, {1}}, {1, {1}}},
         true,
         Offer::RolePlay,
         "Role-play 3",
         1,
         "2",
         "banner_replay"},
        {"no progress at all",
         {{0, {0}}},
         false,
         Offer::RolePlay,
         "Role-play 1",
         0,
         "1",
         "banner_quick_play"},
    };
    Canvas canvas;
    // One banner throughout: each build chooses afresh.
    auto* banner = EarlierEpisodePanels::BuildBanner(canvas.root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Module module = MakeModule(c.sessions);
        // The banner gets a pointer to the progress of a module that lives for this round only, so
        // the checks have to stay inside the loop. A null progress must lead to the same offer as
        // a module where nothing was played.
        banner->Construct(module.data, c.withProgress ? &module.progress : nullptr, nullptr);
        EXPECT_EQ(banner->offer(), c.offer);
        const auto& game = banner->QuickPlayableGame();
        EXPECT_EQ(game ? game->Name : std::string(), c.game);
        EXPECT_EQ(banner->SessionNumberOrder(), c.sessionOrder);
        EXPECT_EQ(Shown(banner->_topBannerButton), c.offer != Offer::Complete);
        if (c.offer != Offer::Complete) {
            EXPECT_EQ(ButtonPicture(banner), c.picture);
        }
        // The three banners share a parent and the offer decides which of them is moved to the end
        // of the siblings, so exactly one rect has to be looked at per case.
        const engine::RectTransform* front = c.offer == Offer::RolePlay ? banner->_topBannerRoleplayGame.Get()
                                             : c.offer == Offer::KeepGoing ? banner->_topBannerKeepGoing.Get()
                                                                           : banner->_topBannerComplete.Get();
        EXPECT_TRUE(IsLastSibling(front));
        if (c.offer == Offer::RolePlay) {
            EXPECT_EQ(banner->_topBannerRoleplayName->text(), c.game);
            EXPECT_EQ(banner->_topBannerRoleplayNumberOrder->text(), c.number);
        }
        // Filled whichever banner is in front: those behind never show the raw placeholder.
        EXPECT_EQ(banner->_topBannerSeasonCompleteDescription->text(),
                  "You have completed Season Test. Well done!");
    }
}

// The looks are applied one after another to the same card. A part that a look leaves alone
// therefore still shows the value of the look before it, and reordering the calls would change
// what the checks mean.
TEST(EarlierEpisodeCard, EachLookSetsOnlyItsOwnParts)
{
    Canvas canvas;
    auto* card = EarlierEpisodePanels::BuildCard(canvas.root, "Card", {0.5f, 0.5f});
    const Module module = MakeModule({{0, {0}}});
    card->Construct(module.data->TrainingSessions[0], 0, nullptr, nullptr, nullptr, nullptr, "Role-play 1",
                    nullptr);
    EXPECT_EQ(card->GetEpisodeName(), "Role-play 1");
    EXPECT_EQ(card->_episodeNameLabel->text(), "Role-play 1");
    ASSERT_NE(card->EpisodeButton(), nullptr) << "the card object's own button";
    auto background = [&] { return card->_iconBackgroundImage->sprite()->name(); };
    auto award = [&] { return card->_awardedImage->sprite() ? card->_awardedImage->sprite()->name() : ""; };
    auto border = [&] { return card->_iconBorderImage->color(); };

    // Locked and unlocked share the incomplete background; they differ in the button, the lock
    // effect and the border colour.
    card->LockedState();
    EXPECT_FALSE(card->EpisodeButton()->IsInteractable());
    EXPECT_TRUE(card->_episodeLockedFx->activeSelf());
    EXPECT_EQ(background(), "card_background_incomplete");
    EXPECT_EQ(border(), card->lockedIconBorderColor);

    card->UnlockedState(0.4f);
    EXPECT_TRUE(card->EpisodeButton()->IsInteractable());
    EXPECT_FALSE(card->_episodeLockedFx->activeSelf());
    EXPECT_EQ(background(), "card_background_incomplete");
    EXPECT_EQ(border(), card->unlockedIconBorderColor);
    EXPECT_EQ(award(), "card_award_incomplete");
    EXPECT_FLOAT_EQ(card->_progressBar->fillAmount(), 0.4f);

    // Completed leaves the award picture alone; awarded changes nothing but it.
    card->_awardedImage->SetSprite(engine::Sprite::Placeholder("earlier_award", 8, 8));
    card->CompletedState(1);
    EXPECT_EQ(background(), "card_background_complete");
    EXPECT_EQ(award(), "earlier_award");
    EXPECT_FLOAT_EQ(card->_progressBar->fillAmount(), 1);
    // The 0.2 is passed on purpose: the bar stays at the 1 that CompletedState gave it, because
    // this look does not use the value for the bar.
    card->AwardedState(0.2f);
    EXPECT_EQ(award(), "card_award_complete");
    EXPECT_FLOAT_EQ(card->_progressBar->fillAmount(), 1);
    card->CalculateProgressBar(0.7f);
    EXPECT_FLOAT_EQ(card->_progressBar->fillAmount(), 0.7f);
    EXPECT_EQ(background(), "card_background_complete");
}

// Deselecting sends the content one content width to the right while it fades out. Disabling the
// card in between has to jump to that end at once, not stop where the content happens to be, and
// must leave no tween behind.
TEST(EarlierEpisodeCard, DisabledInTheMiddleOfASlideItEndsWhereTheSlideWasGoing)
{
    Canvas canvas;
    auto* content = UiLayout::Band("EpisodeContent", canvas.root, 0, 0.6f);
    auto* group = content->AddComponent<engine::CanvasGroup>();
    auto* header = UiLayout::Band("EpisodeHeader", canvas.root, 0.6f, 0.7f);
    auto* card = EarlierEpisodePanels::BuildCard(canvas.root, "Card", {0.5f, 0.8f});
    const Module module = MakeModule({{0, {0}}});
    card->Construct(module.data->TrainingSessions[0], 0, nullptr, nullptr, UiLayout::Rect(content),
                    UiLayout::Rect(header), "Role-play 1", nullptr);
    const float width = UiLayout::Rect(content)->rect().width;
    // With a width of 0 there would be no position strictly between start and end, and the checks
    // in the middle of the slide could not hold.
    ASSERT_GT(width, 0);

    card->OnEpisodeDeselect();
    canvas.driver.Advance(0.1);
    ASSERT_TRUE(card->IsSliding());
    const float x = UiLayout::Rect(content)->anchoredPosition().x;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, width);
    card->SetEnabled(false);
    EXPECT_FALSE(card->IsSliding());
    EXPECT_FLOAT_EQ(UiLayout::Rect(content)->anchoredPosition().x, width);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    // Longer than the half second a slide takes, so a tween that had survived the disabling would
    // have shown itself by now.
    canvas.driver.Advance(0.6);
    EXPECT_FLOAT_EQ(UiLayout::Rect(content)->anchoredPosition().x, width) << "no tween left to move it";

    // Selected again, it slides in and fades in over half a second.
    card->SetEnabled(true);
    card->OnEpisodeSelected(SlideTransition::In);
    // The fade starts from 0 in the same call, before any time has passed, so the content does not
    // appear at the alpha it had before.
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    canvas.driver.Advance(0.6);
    EXPECT_FLOAT_EQ(UiLayout::Rect(content)->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(IsLastSibling(UiLayout::Rect(header)));
}

// Follows the effect in its order: Construct prepares the card and parks the content, PlayEffect
// starts the movement, and the card object is destroyed after its fade. With a duration of 0.5 s
// the fade starts at 0.75 s, a quarter second after the growth ends.
TEST(ExpandFX, TheContentSlidesInTheCardGrowsToItsParentAndFadesAway)
{
    Canvas canvas;
    auto* content = UiLayout::Band("EpisodeContent", canvas.root, 0, 0.6f);
    auto* header = UiLayout::Band("EpisodeHeader", canvas.root, 0.6f, 0.7f);
    auto* blocker = UiLayout::Stretched("Blocker", canvas.root)->AddComponent<engine::CanvasGroup>();
    // Switched off first, so that finding it on afterwards shows that Construct did it.
    blocker->SetBlocksRaycasts(false);
    auto* cards = UiLayout::Band("Cards", canvas.root, 0.1f, 0.5f);
    auto* card = EarlierEpisodePanels::BuildCard(cards, "Card", {0.3f, 0.5f});
    auto* cardObject = card->gameObject();
    auto* cardRect = UiLayout::Rect(cardObject);
    // Taken before the effect exists, as the icon's starting point to compare with once it is on
    // its way.
    const engine::Vector2 iconStart =
        UiLayout::Rect(cardObject->transform()->Find("EpisodeIcon")->gameObject())->anchoredPosition();

    auto* fx = cardObject->AddComponent<ExpandFX>();
    fx->Construct(UiLayout::Rect(content), UiLayout::Rect(header), nullptr, 0.5f, blocker);
    // The presenter, the button and the layout element are off before anything moves, so the card
    // is no longer pressed or sized by a layout while it grows.
    EXPECT_FALSE(card->enabled());
    EXPECT_FALSE(cardObject->GetComponent<engine::Button>()->enabled());
    EXPECT_FALSE(cardObject->GetComponent<engine::LayoutElement>()->enabled());
    ASSERT_NE(fx->OwnCanvas(), nullptr);
    EXPECT_TRUE(fx->OwnCanvas()->overrideSorting());
    EXPECT_EQ(fx->OwnCanvas()->sortingOrder(), 999);
    EXPECT_TRUE(blocker->blocksRaycasts());
    // The content waits one screen width to the right, which is where its slide to 0 begins.
    EXPECT_FLOAT_EQ(UiLayout::Rect(content)->anchoredPosition().x,
                    static_cast<float>(engine::Screen::width()));
    EXPECT_TRUE(IsLastSibling(UiLayout::Rect(header)));
    ASSERT_EQ(fx->EpisodeIcon(), UiLayout::Rect(cardObject->transform()->Find("EpisodeIcon")->gameObject()));

    // The card's top edge rises to its parent's top while its height grows to the parent's.
    fx->PlayEffect(0.5f);
    canvas.driver.Advance(0.25);
    const float parentTop = UiLayout::Rect(cards)->GetWorldCorners()[1].y;
    EXPECT_LT(cardRect->GetWorldCorners()[1].y, parentTop) << "half-way up";
    EXPECT_NE(fx->EpisodeIcon()->anchoredPosition().x, iconStart.x);
    // That makes 0.55 s in all: past the 0.5 s of movement but short of the 0.75 s at which the
    // fade begins, so the end positions and a full alpha can be read together.
    canvas.driver.Advance(0.3);
    EXPECT_FLOAT_EQ(UiLayout::Rect(content)->anchoredPosition().x, 0);
    EXPECT_NEAR(cardRect->GetWorldCorners()[1].y, parentTop, 0.01f);
    EXPECT_NEAR(cardRect->rect().height, UiLayout::Rect(cards)->rect().height, 0.01f);
    EXPECT_EQ(fx->EpisodeIcon()->anchoredPosition(), (engine::Vector2{250, 786}));
    EXPECT_FLOAT_EQ(fx->EpisodeIcon()->localScale().x, 3.5f);
    EXPECT_FLOAT_EQ(fx->OwnGroup()->alpha(), 1) << "the fade waits a quarter second";

    // The reference turns false when the object is destroyed, which a plain pointer would not
    // tell. At 0.85 s the card must still be there, part faded; by 1.45 s it must be gone, and
    // from then on fx may not be used either.
    engine::Ref<engine::GameObject> gone{cardObject};
    canvas.driver.Advance(0.3);
    ASSERT_TRUE(gone);
    EXPECT_LT(fx->OwnGroup()->alpha(), 1);
    canvas.driver.Advance(0.6);
    EXPECT_FALSE(gone) << "destroyed once faded";
}

// This card is a bare rect without an "EpisodeIcon" child, and the content, the header and the
// blocker are null. The effect has to pass over each of them and still run to its end.
TEST(ExpandFX, ACardWithoutItsIconStillGrowsAndGoes)
{
    Canvas canvas;
    auto* cards = UiLayout::Band("Cards", canvas.root, 0.1f, 0.5f);
    auto* card = UiLayout::Centred("PlainCard", cards, {0.5f, 0.5f}, {200, 200});
    auto* fx = card->AddComponent<ExpandFX>();
    fx->Construct(nullptr, nullptr, nullptr, 0.2f, nullptr);
    EXPECT_EQ(fx->EpisodeIcon(), nullptr);
    fx->PlayEffect(0.2f);
    engine::Ref<engine::GameObject> gone{card};
    // 0.3 s lies after the 0.2 s of growth and before the fade at 0.45 s, so the card has its
    // final height and still exists to be measured.
    canvas.driver.Advance(0.3);
    EXPECT_NEAR(UiLayout::Rect(card)->rect().height, UiLayout::Rect(cards)->rect().height, 0.01f);
    canvas.driver.Advance(1.0);
    EXPECT_FALSE(gone);
}

TEST(EarlierTraining, TheCardShowsItsEpisodeOnTheCarouselAndTheBannerLaunchesItsRolePlay)
{
    TrainingWorld world;
    platform::PlayerPrefs::SetInt("RecentEpisode", 0);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    auto module = world.Core()->CurrentTrainingModule();
    ASSERT_NE(module, nullptr);
    // The sample backend's module must have three sessions, because the card below takes index 2
    // and the header then reads "Episode 3", one more than the index.
    ASSERT_EQ(module->TrainingSessions.size(), 3u);
    auto* area = UiLayout::Band("EarlierParts", training->gameObject(), 0.3f, 0.5f);

    auto* card = EarlierEpisodePanels::BuildCard(area, "EarlierCard", {0.2f, 0.5f});
    card->Construct(module->TrainingSessions[2], 2, nullptr, training, nullptr, nullptr, "Closing", nullptr);
    card->UnlockedState(0);
    card->EpisodeButton()->Press();
    world.Settle(30);
    EXPECT_EQ(ui.TextOf(training->_episodeHeaderName->gameObject()), "Episode 3");

    // A game outside the trainee's content goes nowhere, and the banner stays usable.
    auto* sampleBanner = EarlierEpisodePanels::BuildBanner(UiLayout::Band("Sample", area, 0, 0.5f));
    // Kept in a local because the banner is given a raw pointer to its progress; it has to outlive
    // the tap that follows.
    const auto sample = EarlierEpisodePanels::SampleModule();
    sampleBanner->Construct(sample.module, sample.progress.get(), training);
    sampleBanner->_topBannerButton->Press();
    // Past the 0.3 s between tap and launch, so the launch has been tried and refused: the error
    // is logged, the loading indicator has stopped and the button can be pressed again.
    world.driver->Advance(0.4);
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Error, "is not in the trainee's content"));
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    EXPECT_TRUE(sampleBanner->_topBannerButton->IsInteractable());
    EXPECT_EQ(ActiveScene(), "Main");

    // The first role-play is passed: the second is offered, and launched 0.3 s after the tap.
    auto* banner = EarlierEpisodePanels::BuildBanner(UiLayout::Band("Banner", area, 0.5f, 1));
    banner->Construct(module, world.Core()->FindModuleProgressById(module->DatabaseId), training);
    EXPECT_EQ(banner->_topBannerRoleplayName->text(), "Discovery");
    EXPECT_EQ(banner->_topBannerRoleplayNumberOrder->text(), "2");
    banner->_topBannerButton->Press();
    // The indicator and the locked button come with the press itself, before the launch; a second
    // tap during the wait finds the button off.
    EXPECT_TRUE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    EXPECT_FALSE(banner->_topBannerButton->IsInteractable()) << "one launch per tap";
    // At 0.2 s the 0.3 s delay is still running, so the scene may not have changed yet.
    world.driver->Advance(0.2);
    EXPECT_EQ(ActiveScene(), "Main");
    ASSERT_TRUE(world.RunUntil([] { return ActiveScene() == "RoleplayV3"; }, 2));
    EXPECT_EQ(world.Core()->CurrentGameData()->Name, "Discovery");
    // The stored value is the index of the second session, one less than the "2" on the banner.
    // The default of -1 would show up if nothing had been stored.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("RecentEpisode", -1), 1);
}
