/*
 * Builds one episode card, a season banner and a gallery stage that shows both over sample data.
 * The stage drives the rest: it makes the sample module, builds the banner, then builds a card per
 * session, hands it the session with Construct and picks its look from the progress. The cards
 * share one content rectangle, which waits beside the screen until a button press adds the expand
 * effect to the second card. Card, banner and stage are inactive while their children are put in
 * place, so nothing that runs on activation meets a half-built object.
 */
#include "scenes/EarlierEpisodePanels.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/records/ModuleProgress.h"
#include "model/records/TrainingModuleData.h"
#include "services/ui/UiLayout.h"
#include "training/EpisodePresenter.h"
#include "training/SeasonBannerPresenter.h"
#include "training/TopBannerPresenter.h"
#include "training/TrainingPresenterV2.h"
#include "training/widgets/ExpandFX.h"

using engine::GameObject;

namespace {

// Given to the effect twice, in Construct and in PlayEffect, so that both get the same length.
constexpr float kExpandSeconds = 0.5f;

std::shared_ptr<engine::Sprite> Picture(const std::string& name)
{
    return engine::Sprite::Placeholder(name, 8, 8);
}

// The image ignores touches, so on a card a tap on the icon or the award goes through to the
// button on the root.
engine::Image* AddImage(const std::string& name, GameObject* parent, engine::Vector2 at, engine::Vector2 size)
{
    auto* image = UiLayout::Centred(name, parent, at, size)->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// `id` is what a GameProgress names in its GameId, and `sessionId` has to be the DatabaseId of the
// session whose Games list takes the game.
std::shared_ptr<GameData> Game(int32_t id, int64_t sessionId, const std::string& name, GameTypeDefine type)
{
    auto game = std::make_shared<GameData>();
    game->DatabaseId = id;
    game->TrainingSessionId = sessionId;
    game->Name = name;
    game->GameType = type;
    return game;
}

GameProgress Progress(int64_t gameId, int32_t status, int32_t score)
{
    GameProgress progress;
    progress.GameId = gameId;
    progress.ProgressStatus = status;
    progress.HighestScore = score;
    return progress;
}

// The look a card takes for its session: locked until the previous role-play is passed, completed
// once every game is played, awarded once its own role-play is passed too.
void ApplyLook(EpisodePresenter* card, const std::shared_ptr<TrainingSessionData>& previous,
               const std::shared_ptr<TrainingSessionData>& session, const ModuleProgress& progress)
{
    // The first session has no previous one, so its card is not locked here. A locked card returns
    // at once and gets no percentage, whatever was played in its own session.
    if (previous && !TrainingPresenterV2::IsEpisodeUnLocked(previous, progress.SessionProgresses)) {
        card->LockedState();
        return;
    }
    // Stays null when the session has no progress entry, which counts as 0 and gives the unlocked
    // look. With two entries for one session the last one wins.
    const TrainingSessionProgress* own = nullptr;
    for (const auto& p : progress.SessionProgresses)
        if (p.SessionId == session->DatabaseId)
            own = &p;
    const float percent = own ? own->CompletePercent() : 0;
    // A share of 1 means done: 0.5 stops here with the unlocked look, 1 goes on to the completed
    // one.
    if (percent < 1) {
        card->UnlockedState(percent);
        return;
    }
    card->CompletedState(percent);
    auto rolePlay = session->SimsGame();
    // The same check as for the lock, now asked about the card's own session. CompletedState has
    // already run, so a session without a role-play, or with one not passed, keeps the completed
    // look.
    if (rolePlay && TrainingPresenterV2::IsEpisodeUnLocked(session, progress.SessionProgresses))
        card->AwardedState(percent);
}

} // namespace

// Returns a card that has its parts but no session: the caller still has to call Construct and
// then choose a look. Positions are fractions counted from the lower left, so on the 220 by 320
// card the award's centre is 187 across and about 294 up, and its 50 units just fit into the top
// right corner.
EpisodePresenter* EarlierEpisodePanels::BuildCard(GameObject* parent, const std::string& name,
                                                  engine::Vector2 at)
{
    auto* root = UiLayout::Centred(name, parent, at, kCardSize);
    root->SetActive(false);
    // This image keeps taking touches, which gives the button the whole card as its tap area.
    root->AddComponent<engine::Image>();
    root->AddComponent<engine::Button>();
    root->AddComponent<engine::LayoutElement>();
    auto* card = root->AddComponent<EpisodePresenter>();
    card->_iconBackgroundImage = AddImage("IconBackground", root, {0.5f, 0.62f}, {170, 170});
    card->_iconBorderImage = AddImage("IconBorder", root, {0.5f, 0.62f}, {180, 180});
    card->_iconCharacterImage = AddImage("EpisodeIcon", root, {0.5f, 0.62f}, {140, 140});
    card->_awardedImage = AddImage("Award", root, {0.85f, 0.92f}, {50, 50});
    card->_episodeNameLabel = UiLayout::AddText("EpisodeName", root, "", {210, 50});
    // Both anchors are one point, so the label keeps its own size and does not stretch with the
    // card; 0.2 of 320 puts that point 64 units above the lower edge.
    UiLayout::Rect(card->_episodeNameLabel->gameObject())->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
    card->_progressBar = UiLayout::AddBar("ProgressBar", root);
    UiLayout::Rect(card->_progressBar->gameObject())->SetAnchors({0.5f, 0.06f}, {0.5f, 0.06f});
    UiLayout::Rect(card->_progressBar->gameObject())->SetSizeDelta({180, 16});
    // Added after the icon, name and bar so that it lies over them. It starts hidden because a new
    // card has no look yet.
    auto* locked = UiLayout::Stretched("LockedFx", root);
    locked->AddComponent<engine::Image>()->SetRaycastTarget(false);
    UiLayout::AddText("LockedLabel", locked, "Locked", {200, 50});
    locked->SetActive(false);
    card->_episodeLockedFx = locked;
    card->incompletedIconBackground = Picture("card_background_incomplete");
    card->completedIconBackground = Picture("card_background_complete");
    card->incompletedIconAwarded = Picture("card_award_incomplete");
    card->completedIconAwarded = Picture("card_award_complete");
    root->SetActive(true);
    return card;
}

// The three rectangles fill the same area, one over the other, and the presenter gets each as a
// RectTransform of its own. They are all left active, with the role-play's name and number empty,
// so the caller has to follow up with Construct.
SeasonBannerPresenter* EarlierEpisodePanels::BuildBanner(GameObject* parent)
{
    auto* root = UiLayout::Stretched("SeasonBanner", parent);
    root->SetActive(false);
    root->AddComponent<TopBannerPresenter>();
    auto* banner = root->AddComponent<SeasonBannerPresenter>();
    auto* rects = UiLayout::Stretched("BannerRects", root);

    auto* rolePlay = UiLayout::Stretched("RoleplayBanner", rects);
    banner->_topBannerBackground = rolePlay->AddComponent<engine::Image>();
    banner->_topBannerBackground->SetRaycastTarget(false);
    banner->_topBannerCharacter = AddImage("Character", rolePlay, {0.15f, 0.5f}, {160, 160});
    banner->_topBannerRoleplayNumberOrder = UiLayout::AddText("RoleplayNumber", rolePlay, "", {80, 60});
    UiLayout::Rect(banner->_topBannerRoleplayNumberOrder->gameObject())
        ->SetAnchors({0.35f, 0.7f}, {0.35f, 0.7f});
    banner->_topBannerRoleplayName = UiLayout::AddText("RoleplayName", rolePlay, "", {500, 60});
    UiLayout::Rect(banner->_topBannerRoleplayName->gameObject())->SetAnchors({0.55f, 0.4f}, {0.55f, 0.4f});
    banner->_topBannerRoleplayGame = UiLayout::Rect(rolePlay);

    auto* keepGoing = UiLayout::Stretched("KeepGoingBanner", rects);
    keepGoing->AddComponent<engine::Image>()->SetRaycastTarget(false);
    UiLayout::AddText("KeepGoingText", keepGoing, "Keep going: there is more to play", {700, 60});
    banner->_topBannerKeepGoing = UiLayout::Rect(keepGoing);

    auto* complete = UiLayout::Stretched("CompleteBanner", rects);
    complete->AddComponent<engine::Image>()->SetRaycastTarget(false);
    banner->_topBannerSeasonCompleteDescription =
        UiLayout::AddLocalizedText("CompleteDescription", complete, "season_complete_description",
                                   "You have completed []. Well done!", false);
    UiLayout::Rect(banner->_topBannerSeasonCompleteDescription->gameObject())->SetSizeDelta({800, 60});
    banner->_topBannerComplete = UiLayout::Rect(complete);

    // A child of the root and not of BannerRects, so hiding or moving one of the rectangles leaves
    // the button where it is.
    banner->_topBannerButton = UiLayout::AddButton("TopBannerButton", root, "Play", {220, 80});
    UiLayout::Rect(banner->_topBannerButton->gameObject())->SetAnchors({0.85f, 0.3f}, {0.85f, 0.3f});
    banner->_topBannerButtonAsset.quickPlayButton = Picture("banner_quick_play");
    banner->_topBannerButtonAsset.replayButton = Picture("banner_replay");
    root->SetActive(true);
    return banner;
}

// Builds the module and its progress side by side so that their ids match. The sessions get 9110
// to 9112; the games get 9201 and 9202 in the first session, 9203 to 9205 in the second, 9206 and
// 9207 in the third, the role-play having the last number each time.
EarlierEpisodePanels::Sample EarlierEpisodePanels::SampleModule()
{
    Sample sample;
    sample.module = std::make_shared<TrainingModuleData>();
    sample.module->DatabaseId = 9100;
    sample.module->Name = "Sample season";
    sample.progress = std::make_shared<ModuleProgress>();
    sample.progress->ModuleId = 9100;
    sample.progress->ProgressStatus = 1;
    struct Row {
        const char* rolePlay;
        std::vector<int32_t> gameStatuses; // the other games
        int32_t rolePlayStatus;
        int32_t rolePlayScore;
    };
    // The order counts, since a card is locked by the row before it and the Expand button takes
    // the second. Discovery has a quiz at 0, which keeps its card short of complete, and its
    // failed role-play is what locks Closing.
    const Row rows[] = {{"Opening call", {1}, 2, 85}, {"Discovery", {1, 0}, 1, 40}, {"Closing", {0}, 0, 0}};
    int32_t id = 9200;
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto session = std::make_shared<TrainingSessionData>();
        session->DatabaseId = 9110 + static_cast<int32_t>(i);
        session->SortOrder = static_cast<int32_t>(i);
        TrainingSessionProgress progress;
        progress.SessionId = session->DatabaseId;
        for (size_t g = 0; g < rows[i].gameStatuses.size(); ++g) {
            // The counter goes up here and the Progress call below reads the same value, so the
            // two must stay in this order.
            session->Games.push_back(Game(++id, session->DatabaseId,
                                          "Quiz " + std::to_string(i + 1) + "." + std::to_string(g + 1),
                                          GameTypeDefine::MultipleChoiceText));
            progress.GameProgresses.push_back(Progress(id, rows[i].gameStatuses[g], 70));
        }
        session->Games.push_back(
            Game(++id, session->DatabaseId, rows[i].rolePlay, GameTypeDefine::Simulation3D));
        progress.GameProgresses.push_back(Progress(id, rows[i].rolePlayStatus, rows[i].rolePlayScore));
        sample.module->TrainingSessions.push_back(session);
        sample.progress->SessionProgresses.push_back(progress);
    }
    return sample;
}

// Later children lie in front: the cards over the content, the touch blocker over the cards, the
// Expand button over the blocker.
void EarlierEpisodePanels::BuildGalleryStage(GameObject* stage)
{
    auto* root = UiLayout::Stretched("EarlierTraining", stage);
    root->SetActive(false);
    const Sample sample = SampleModule();

    auto* bannerArea = UiLayout::Band("TopBanner", root, 0.74f, 0.98f, 0.05f, 0.95f);
    auto* banner = BuildBanner(bannerArea);

    auto* header = UiLayout::Band("EpisodeHeader", root, 0.66f, 0.72f);
    UiLayout::AddText("EpisodeHeaderName", header, "Episode 2", {600, 60});
    auto* content = UiLayout::Band("EpisodeContent", root, 0.12f, 0.66f);
    content->AddComponent<engine::Image>()->SetRaycastTarget(false);
    content->AddComponent<engine::CanvasGroup>();
    UiLayout::AddText("EpisodeContentText", content, "The episode's games", {600, 60});
    auto* contentRect = UiLayout::Rect(content);
    // Off the screen until the expand effect brings it in.
    contentRect->SetAnchoredPosition({static_cast<float>(engine::Screen::width()), 0});

    auto* cards = UiLayout::Band("EpisodeCards", root, 0.2f, 0.64f);
    const auto& sessions = sample.module->TrainingSessions;
    std::vector<EpisodePresenter*> built;
    for (size_t i = 0; i < sessions.size(); ++i) {
        // Centres the cards in equal columns: three sessions give 1/6, 1/2 and 5/6 of the width.
        // With no sessions the body does not run, so nothing is divided by zero.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(sessions.size());
        auto* card = BuildCard(cards, "EpisodeCard" + std::to_string(i + 1), {x, 0.5f});
        auto rolePlay = sessions[i]->SimsGame();
        card->Construct(sessions[i], static_cast<int>(i), nullptr, nullptr, contentRect,
                        UiLayout::Rect(header), rolePlay ? rolePlay->Name : std::string{}, nullptr);
        // Comes after Construct, so the look goes onto a card that already has its session.
        ApplyLook(card, i > 0 ? sessions[i - 1] : nullptr, sessions[i], *sample.progress);
        built.push_back(card);
    }

    auto* blocker = UiLayout::Stretched("TouchBlocker", root);
    // Fully clear, yet an image like this still catches touches; the group below lets them through
    // until the blocker is needed.
    blocker->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    auto* blockerGroup = blocker->AddComponent<engine::CanvasGroup>();
    blockerGroup->SetBlocksRaycasts(false);

    auto* expand = UiLayout::AddButton("ExpandButton", root, "Expand", {260, 80});
    UiLayout::Rect(expand->gameObject())->SetAnchors({0.5f, 0.06f}, {0.5f, 0.06f});
    // Null when there are fewer than two sessions, and a press then does nothing. The handler runs
    // after this method has returned, so it copies the Refs and asks them for their objects at the
    // press.
    engine::Ref<EpisodePresenter> second{built.size() > 1 ? built[1] : nullptr};
    engine::Ref<engine::RectTransform> contentRef{contentRect};
    engine::Ref<engine::RectTransform> headerRef{UiLayout::Rect(header)};
    engine::Ref<engine::CanvasGroup> blockerRef{blockerGroup};
    engine::Ref<engine::Button> expandRef{expand};
    expand->OnClickAsObservable().TakeUntilDestroy(expand).Subscribe(
        [second, contentRef, headerRef, blockerRef, expandRef](const engine::rx::Unit&) {
            auto* card = second.Get();
            // The ExpandFX component doubles as the mark that the effect has been started, so a
            // card is not given a second one.
            if (!card || card->GetComponent<ExpandFX>())
                return;
            // The button lies in front of the blocker, so the blocker cannot stop further presses
            // on it.
            if (auto* button = expandRef.Get())
                button->SetInteractable(false);
            auto* fx = card->gameObject()->AddComponent<ExpandFX>();
            fx->Construct(contentRef.Get(), headerRef.Get(), nullptr, kExpandSeconds, blockerRef.Get());
            fx->PlayEffect(kExpandSeconds);
        });
    // The cards were constructed while the stage was inactive; the banner gets its module once the
    // stage is on.
    root->SetActive(true);
    banner->Construct(sample.module, sample.progress.get(), nullptr);
}
