// The briefing before a role-play conversation: its cards, their cadence, its end event, and the
// session role-play's start from that event.
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/ContextScreenData.h"
#include "model/records/TaskItemModel.h"
#include "roleplay/ContextInfoElement.h"
#include "roleplay/ContextInfoModel.h"
#include "roleplay/ContextSliderDirector.h"
#include "roleplay/RoleplayBackgroundScroll.h"
#include "services/ui/UiLayout.h"
#include "tests/roleplay/SessionRoleplayWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using namespace session_roleplay_test;

// Descriptions count from 1, so two screens with the prefix "Game" read "Game 1" and "Game 2". A
// count of 0 gives an empty list.
std::vector<std::shared_ptr<ContextScreenData>> Screens(int count, const std::string& prefix = "Screen")
{
    std::vector<std::shared_ptr<ContextScreenData>> screens;
    for (int i = 0; i < count; ++i) {
        auto screen = std::make_shared<ContextScreenData>();
        screen->Description = prefix + " " + std::to_string(i + 1);
        screens.push_back(screen);
    }
    return screens;
}

// A briefing alone, in a scene of the given name, over a session whose current game and task
// carry screens; the end events are counted with their times.
struct Briefing {
    Briefing(const std::string& sceneName, int gameScreens, int taskScreens = 0)
    {
        // Game and task screens carry different prefixes, so a test can tell from the text which
        // source was used. The session, the game and the open task must all be in place before the
        // scene loads, because the model takes its screens from them.
        auto game = std::make_shared<GameData>();
        game->ContextScreens = Screens(gameScreens, "Game");
        session = StartSession(driver, game);
        auto task = std::make_shared<TaskItemModel>();
        task->ContextScreens = Screens(taskScreens, "Task");
        session->GetMissionDataModel()->OpenTask(task);
        driver.LoadScene(sceneName, [this](engine::Scene&) {
            GameObject* canvas = UiLayout::Canvas("Canvas", 0);
            GameObject* backgroundObject = UiLayout::Centred("Background", canvas, {0, 0.5f}, {1080, 1920});
            backgroundObject->AddComponent<engine::Image>();
            background = backgroundObject->AddComponent<RoleplayBackgroundScroll>();
            // The layer and the director must exist before Card is called, which parents each card
            // to the one and hands it the other.
            layer = UiLayout::Stretched("ContextMenu", canvas);
            director = layer->AddComponent<ContextSliderDirector>();
            director->_contextSliderOne = Card("Card1");
            director->_contextSliderTwo = Card("Card2");
            // The layer starts hidden; the model is what shows it when there are screens, and the
            // tests rely on that.
            layer->SetActive(false);
            model = GameObject::Create("ContextInfo")->AddComponent<ContextInfoModel>();
            model->_background = background;
            model->_contextMenuLayout = layer;
            director->_contextModel = model;
            // Stores the engine time of each end event, so a test can check both how often it came
            // and when.
            model->OnContextMenuEnd.AddListener([this] { ends.push_back(driver.engine().time().time); });
        });
        // Taken before the first step, so that waiting times are measured from the start of the
        // briefing.
        start = driver.engine().time().time;
        driver.Step();
    }
    ContextInfoElement* Card(const std::string& name)
    {
        GameObject* go = UiLayout::Centred(name, layer, {0.5f, 0.5f}, {1000, 1500});
        // Parks the card one screen width of 1080 to the right, its waiting place; at x = 0 it
        // stands in view.
        UiLayout::Rect(go)->SetAnchoredPosition({1080, 0});
        auto* card = go->AddComponent<ContextInfoElement>();
        card->_contextInfo = UiLayout::AddText("Description", go);
        card->_contextImage =
            UiLayout::Centred("Picture", go, {0.5f, 0.7f}, {500, 500})->AddComponent<engine::Image>();
        card->_continueButton = UiLayout::AddButton("ContinueButton", go, "Continue");
        card->_director = director;
        return card;
    }
    // The card standing on screen with its text, or none.
    std::string Shown() const
    {
        // A card counts only when it is in use and exactly at x = 0, so the result is empty while
        // cards are still sliding.
        for (ContextInfoElement* card :
             {director->_contextSliderOne.Get(), director->_contextSliderTwo.Get()})
            if (!card->IsFree() && UiLayout::Rect(card->gameObject())->anchoredPosition().x == 0)
                return card->_contextInfo->text();
        return {};
    }
    platform::testing::TestDevice device;
    // The driver is initialised from the device's folder, so `device` must stay declared before
    // it.
    engine::testing::TestDriver driver{[this] {
        engine::ApplicationInfo info;
        info.persistentDataPath = device.folder().string();
        return info;
    }()};
    PersistentService* session{nullptr};
    RoleplayBackgroundScroll* background{nullptr};
    GameObject* layer{nullptr};
    ContextSliderDirector* director{nullptr};
    ContextInfoModel* model{nullptr};
    double start{0};
    std::vector<double> ends;
};

TEST(SessionRoleplayBriefing, OnlyTheTwoRoleplayScenesHaveScreens)
{
    struct Case {
        const char* scene;
        std::vector<std::string> descriptions;
    };
    // Two game screens against three task screens make the sources differ in number as well as in
    // text. RoleplayV3 uses the game's, RoleplayV4 the task's, and another scene gets none even
    // though both are available.
    for (const Case& c : {Case{"RoleplayV3", {"Game 1", "Game 2"}},
                          Case{"RoleplayV4", {"Task 1", "Task 2", "Task 3"}}, Case{"Main", {}}}) {
        SCOPED_TRACE(c.scene);
        Briefing briefing(c.scene, 2, 3);
        std::vector<std::string> descriptions;
        for (const auto& screen : briefing.model->ContextList())
            descriptions.push_back(screen->Description);
        EXPECT_EQ(descriptions, c.descriptions);
        EXPECT_EQ(briefing.layer->activeSelf(), !c.descriptions.empty())
            << "the cards show only with screens";
    }
}

// A click goes on only once a card is free again: 0.8 s after the previous one at the earliest.
TEST(SessionRoleplayBriefing, CardsAlternateAndAClickWaitsForAFreeCard)
{
    Briefing briefing(RoleplayV3Scene::kSceneName, 3);
    auto* one = briefing.director->_contextSliderOne.Get();
    auto* two = briefing.director->_contextSliderTwo.Get();
    EXPECT_FALSE(briefing.background->gameObject()->activeSelf()) << "hidden until the end";
    // At 0.4 s the card is still on its way and its button is hidden; by 0.6 s it has arrived and
    // the button shows. The click then comes too early all the same, because the second card is
    // not free before 0.8 s.
    briefing.driver.Advance(0.4);
    EXPECT_FALSE(one->_continueButton->gameObject()->activeSelf()) << "until the card has arrived";
    briefing.driver.Advance(0.2);
    EXPECT_EQ(briefing.Shown(), "Game 1");
    EXPECT_TRUE(one->_continueButton->gameObject()->activeSelf());
    EXPECT_FALSE(two->IsFree()) << "card two is still leaving";
    // Clicks go straight to the card's handler rather than through the screen, so it is the
    // handler's own guard that is tested, not the button's visibility.
    one->ContinueButtonClicked();
    EXPECT_EQ(briefing.model->CurrentItemIndex(), 0) << "ignored while no card is free";

    ASSERT_TRUE(briefing.driver.RunUntil([&] { return two->IsFree(); }, 1));
    EXPECT_GE(briefing.driver.engine().time().time - briefing.start, 0.8);
    const double clicked = briefing.driver.engine().time().time;
    one->ContinueButtonClicked();
    EXPECT_EQ(briefing.model->CurrentItemIndex(), 1);
    // The layer holds two cards, so index 1 is the last and frontmost. The arriving card must be
    // raised, since the two overlap while they change places.
    EXPECT_EQ(two->transform()->GetSiblingIndex(), 1) << "the arriving card is drawn in front";
    one->ContinueButtonClicked();
    EXPECT_EQ(briefing.model->CurrentItemIndex(), 1) << "a second click at once is ignored";
    briefing.driver.Advance(0.6);
    EXPECT_EQ(briefing.Shown(), "Game 2");
    EXPECT_EQ(one->_contextInfo->text(), "") << "the card that left is cleared";
    ASSERT_TRUE(briefing.driver.RunUntil([&] { return one->IsFree(); }, 1));
    // The small tolerance absorbs rounding from adding up many frame times.
    EXPECT_GE(briefing.driver.engine().time().time - clicked, 0.8 - 1e-6);
    EXPECT_EQ(UiLayout::Rect(one->gameObject())->anchoredPosition().x, 1080) << "waiting past the right edge";
    two->ContinueButtonClicked();
    // Longer than the 0.8 s change, so the first card has come back with the third text, which
    // shows that two cards serve any number of screens in turn.
    briefing.driver.Advance(0.9);
    EXPECT_EQ(briefing.Shown(), "Game 3");
    // Showing the last screen is not the end; that takes one more click.
    EXPECT_TRUE(briefing.ends.empty());
}

// The last click (or, without screens, the start) shows the background, hides the cards, pans
// the background in and raises the end event 0.5 s later, once.
TEST(SessionRoleplayBriefing, TheEndComesHalfASecondAfterTheLastScreenOrTheStart)
{
    for (int screens : {1, 0}) {
        SCOPED_TRACE(screens);
        Briefing briefing(RoleplayV3Scene::kSceneName, screens);
        // The half second counts from the start when there are no screens, and from the click on
        // the only card otherwise.
        double from = briefing.start;
        if (screens) {
            briefing.driver.Advance(0.9);
            EXPECT_TRUE(briefing.ends.empty());
            auto* card = briefing.director->_contextSliderOne.Get();
            ASSERT_TRUE(card->_continueButton->gameObject()->activeSelf());
            from = briefing.driver.engine().time().time;
            card->ContinueButtonClicked();
        }
        // No step lies between the click and these checks, so the switch from cards to background
        // happens within the click itself.
        EXPECT_TRUE(briefing.background->gameObject()->activeSelf());
        EXPECT_FALSE(briefing.layer->activeSelf());
        EXPECT_EQ(engine::tween::Tween::Count(briefing.background), 1u) << "the pan runs";
        // The two advances bracket the moment: nothing yet at 0.45 s, one event by 0.55 s. The
        // recorded time is then held to 0.5 s within 0.02 s, leaving room for the frame in which
        // it falls.
        briefing.driver.Advance(0.45);
        EXPECT_TRUE(briefing.ends.empty());
        briefing.driver.Advance(0.1);
        ASSERT_EQ(briefing.ends.size(), 1u);
        EXPECT_NEAR(briefing.ends[0] - from, 0.5, 0.02);
        // Late calls through the card and directly on the model must both be ignored, because a
        // second end event would start the conversation again.
        briefing.director->_contextSliderOne->ContinueButtonClicked();
        briefing.model->HandleNextItem();
        briefing.driver.Advance(1);
        EXPECT_EQ(briefing.ends.size(), 1u) << "once";
    }
}

// The session role-play with one briefing screen: the card, its continue, then the conversation.
TEST(SessionRoleplayBriefing, TheRoleplayStartsWhenItsBriefingEnds)
{
    SessionRoleplayWorld world(SessionProject(1));
    // The screens must be on the game record before Load, as the briefing reads them when the
    // scene comes up.
    world.game->ContextScreens = Screens(1);
    world.Load();
    auto* card = world.driver.Find("Canvas/ContextMenu/ContextCard1");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(world.driver.RunUntil([&] { return world.ui.FindByLabel("Continue") != nullptr; }, 2));
    EXPECT_EQ(world.ui.TextOf(world.driver.Find("Canvas/ContextMenu/ContextCard1/DescriptionArea")),
              "Screen 1");
    // Far longer than any delay in the sequence, so a briefing that moved on by itself would be
    // caught here.
    world.driver.Advance(2);
    EXPECT_FALSE(world.runtime->IsConversationActive()) << "the briefing waits for its click";
    ASSERT_TRUE(world.ui.TapLabel("Continue"));
    const double clicked = world.driver.engine().time().time;
    const auto since = [&] { return world.driver.engine().time().time - clicked; };
    auto* interview = world.screen->GetComponent<engine::CanvasGroup>();
    // Each wait stops at the first step that meets its condition, so `since` gives the time of
    // that change. The interview appears at 0.5 + 0.25 = 0.75 s, is opaque after another 0.5 s at
    // 1.25 s, and the conversation begins 0.5 s later at 1.75 s.
    ASSERT_TRUE(world.driver.RunUntil([&] { return interview->alpha() > 0; }, 2));
    EXPECT_NEAR(since(), 0.75, 0.05) << "0.5 s to the end event, then 0.25 s";
    ASSERT_TRUE(world.driver.RunUntil([&] { return interview->alpha() == 1; }, 2));
    EXPECT_NEAR(since(), 1.25, 0.05);
    // The fade must be complete before the conversation starts, so that no line is spoken over a
    // half-visible screen.
    EXPECT_FALSE(world.runtime->IsConversationActive());
    ASSERT_TRUE(world.driver.RunUntil([&] { return world.runtime->IsConversationActive(); }, 2));
    EXPECT_NEAR(since(), 1.75, 0.05);
    EXPECT_EQ(world.screen->ConversationsVisited(), (std::vector<int>{1}));
    EXPECT_FALSE(world.driver.Find("Canvas/ContextMenu")->activeSelf());
}

} // namespace
