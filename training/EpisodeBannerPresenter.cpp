/*
 * Fills the banner with the role-play of one episode and launches that role-play when the banner
 * is pressed. Construct must come first: it stores the sessions and flattens their games and
 * progress into two lists. FillEpisodeBannerContent then picks a session by index, remembers its
 * role-play in _quickPlayableGame and sets the texts, pictures and buttons from the player's
 * progress. A press shows the loading indicator, waits for the launch delay and hands the
 * remembered game to EpisodePresenterV2::LaunchRoleplay.
 */
#include "training/EpisodeBannerPresenter.h"

#include "engine/rx/FrameStreams.h"
#include "foundation/DesignedWaits.h"
#include "model/ScenarioBadgesAsset.h"
#include "model/records/TrainingSessionData.h"
#include "model/records/TrainingSessionProgress.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"
#include "training/EpisodePresenterV2.h"
#include "training/TrainingText.h"

void EpisodeBannerPresenter::Awake()
{
    FitPlayLabel();
}

void EpisodeBannerPresenter::OnEnable()
{
    FitPlayLabel();
}

// Sets the play button's label first and resizes the button on the next frame, once the new text
// is in place. It runs from Awake, OnEnable and Construct, and each run queues its own resize.
void EpisodeBannerPresenter::FitPlayLabel()
{
    auto* button = _topBannerPlayRoleplayButton.Get();
    if (!button)
        return;
    if (auto* label = button->GetComponentInChildren<engine::Text>(true))
        label->SetText(TrainingText::Localized(TrainingText::LabelKey(label), label->text()));
    // TakeUntilDestroy covers only the banner's lifetime. The button could go away on its own
    // before the next frame, so it is held through a Ref and looked up again.
    engine::Ref<engine::Button> buttonRef{button};
    engine::rx::NextFrame().TakeUntilDestroy(this).Subscribe([buttonRef](int64_t) {
        if (auto* b = buttonRef.Get())
            if (auto* resize = b->GetComponent<ResizeByReferencedRectTransform>())
                resize->ForceUpdateSize(false);
    });
}

void EpisodeBannerPresenter::Construct(
    const std::vector<std::shared_ptr<TrainingSessionData>>& trainingSessions,
    const std::vector<TrainingSessionProgress>& trainingSessionProgresses, TrainingPresenterV2*)
{
    // A later build shows another module: its lists replace the earlier ones.
    _trainingSessions = trainingSessions;
    // Both lists are appended to below, so without clearing them a second Construct would leave
    // the earlier module's games to be found by id.
    _gamesInProgress.clear();
    _gameInTraining.clear();
    for (const auto& progress : trainingSessionProgresses)
        _gamesInProgress.insert(_gamesInProgress.end(), progress.GameProgresses.begin(),
                                progress.GameProgresses.end());
    for (const auto& session : trainingSessions)
        if (session)
            _gameInTraining.insert(_gameInTraining.end(), session->Games.begin(), session->Games.end());
    FitPlayLabel();
    // Construct may run many times but the buttons are subscribed once; a second subscription
    // would launch twice for one press. The handlers go through self and read the banner's fields
    // when pressed, so they need no rebinding for new data.
    if (_bound)
        return;
    _bound = true;
    engine::Ref<EpisodeBannerPresenter> self{this};
    engine::Button* background =
        _topBannerRoleplayBackground
            ? _topBannerRoleplayBackground->gameObject()->GetComponent<engine::Button>()
            : nullptr;
    // The background picture's own button launches too. A missing button gives a null entry, which
    // is skipped.
    for (auto* button : {_topBannerTryAgainButton.Get(), _topBannerPlayRoleplayButton.Get(), background}) {
        if (!button)
            continue;
        button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (auto* banner = self.Get())
                banner->OnBannerClicked();
        });
    }
}

void EpisodeBannerPresenter::OnBannerClicked()
{
    // Checked before the loading indicator starts, so a banner with no role-play does not put up a
    // loading screen that leads nowhere.
    if (!_quickPlayableGame)
        return;
    if (auto* session = PersistentService::Instance())
        session->PlayFullScreenLoadingIndicator();
    engine::Ref<EpisodeBannerPresenter> self{this};
    DesignedWaits::Timer("episode banner launch delay", kLaunchDelaySeconds)
        .TakeUntilDestroy(this)
        .Subscribe([self](int64_t) {
            if (auto* banner = self.Get())
                banner->OnQuickPlayGame();
        });
}

void EpisodeBannerPresenter::OnQuickPlayGame()
{
    EpisodePresenterV2::LaunchRoleplay(_quickPlayableGame, _sessionNumberOrder);
}

// Needs the lists from Construct. The index counts from 0 and is also kept as the episode number
// passed on at launch.
void EpisodeBannerPresenter::FillEpisodeBannerContent(int episodeIndex)
{
    _sessionNumberOrder = episodeIndex;
    if (episodeIndex < 0 || episodeIndex >= static_cast<int>(_trainingSessions.size()))
        return;
    const auto& session = _trainingSessions[static_cast<size_t>(episodeIndex)];
    auto rolePlay = session ? session->SimsGame() : nullptr;
    _quickPlayableGame = rolePlay;
    if (auto* rect = _topBannerRoleplayGame.Get())
        rect->gameObject()->SetActive(rolePlay != nullptr);
    if (!rolePlay)
        return;
    // Null when the player has no record for this game; it is then treated as unplayed and not
    // passed, with a score of 0.
    const GameProgress* progress = GetGameProgressById(rolePlay->DatabaseId);
    const bool played = progress && progress->IsPlayed();
    const bool passed = progress && progress->IsPassed();

    if (auto* background = _topBannerRoleplayBackground.Get(); background && rolePlay->ShortDescriptionImage)
        background->SetSprite(rolePlay->ShortDescriptionImage->Sprite());
    if (auto* name = _topBannerRoleplayName.Get())
        name->SetText(rolePlay->Name);
    if (auto* description = _topBannerRoleplayShortDescriptionText.Get())
        description->SetText(rolePlay->SeasonScreenTitle);
    // The try-again and play buttons are never shown together. A game played but not passed shows
    // try-again with the quick-play picture, a passed one shows it with the replay picture, and an
    // unplayed one shows the play button.
    if (auto* tryAgain = _topBannerTryAgainButton.Get()) {
        tryAgain->gameObject()->SetActive(played);
        if (auto* image = tryAgain->gameObject()->GetComponent<engine::Image>())
            image->SetSprite(passed ? _topBannerButtonAsset.replayButton
                                    : _topBannerButtonAsset.quickPlayButton);
    }
    if (auto* play = _topBannerPlayRoleplayButton.Get())
        play->gameObject()->SetActive(!played);
    if (auto* rect = _topBannerRoleplayGame.Get())
        rect->SetAsLastSibling();

    const int32_t score = progress ? progress->HighestScore : 0;
    // The tier stays null without a badge asset, so award and colour are then left as they are.
    // The score is still written: 85 gives "85%", and no progress gives "0%".
    const ScenarioBadgeData* tier =
        _badgesDataReference ? _badgesDataReference->GetBadgeData(score, played) : nullptr;
    if (auto* award = _scenarioBadgeAward.Get(); award && tier)
        award->SetSprite(engine::Sprite::Placeholder(tier->bagdeAwardIcon, 64, 64));
    if (auto* text = _percentScoreText.Get()) {
        text->SetText(std::to_string(score) + "%");
        if (tier)
            text->SetColor(tier->badgeColor);
    }
}

// The result points into _gamesInProgress and is valid only until the next Construct rebuilds that
// list, so it must not be stored.
const GameProgress* EpisodeBannerPresenter::GetGameProgressById(int64_t id) const
{
    for (const auto& progress : _gamesInProgress)
        if (progress.GameId == id)
            return &progress;
    return nullptr;
}

// Hands back shared ownership, so the game stays alive for the caller even after a later Construct
// drops it from the list.
std::shared_ptr<GameData> EpisodeBannerPresenter::GetGameTrainingById(int64_t id) const
{
    for (const auto& game : _gameInTraining)
        if (game && game->DatabaseId == id)
            return game;
    return nullptr;
}
