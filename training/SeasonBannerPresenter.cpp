/*
 * Chooses the game a module's banner offers and launches it on a click. Construct gathers the
 * progress of all sessions into one list, then prefers the first role-play not passed, next the
 * first other game not played, and otherwise shows the completion panel. The chosen game and its
 * number are stored for the click, which disables the button, starts the loading indicator and
 * launches after a delay. If the game's session cannot be found by then, the button and indicator
 * are restored.
 */
#include "training/SeasonBannerPresenter.h"

#include "engine/Debug.h"
#include "engine/rx/FrameStreams.h"
#include "foundation/DesignedWaits.h"
#include "model/CoreGameModel.h"
#include "model/records/ModuleProgress.h"
#include "model/records/TrainingModuleData.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"
#include "training/EpisodePresenterV2.h"
#include "training/TrainingText.h"

namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown)
{
    if (auto* b = button.Get())
        b->gameObject()->SetActive(shown);
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<ContentfulAsset>& asset)
{
    if (auto* i = image.Get(); i && asset)
        i->SetSprite(asset->Sprite());
}

std::string Replaced(std::string text, const std::string& placeholder, const std::string& value)
{
    // An empty placeholder matches at every position, so the loop below would never end.
    if (placeholder.empty())
        return text;
    // The search resumes after the inserted value, so a value containing the placeholder is not
    // expanded again: "x{m}y" with "a{m}" for "{m}" gives "xa{m}y".
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

// The result points into _gamesInProgress and is valid until the next Construct clears that list.
// Null means the game has no record, which IsPlayed and IsPassed both treat as false.
const GameProgress* SeasonBannerPresenter::ProgressOf(const GameData& game) const
{
    for (const auto& progress : _gamesInProgress)
        if (progress.GameId == game.DatabaseId)
            return &progress;
    return nullptr;
}

bool SeasonBannerPresenter::IsPlayed(const GameData& game) const
{
    const auto* progress = ProgressOf(game);
    return progress && progress->IsPlayed();
}

bool SeasonBannerPresenter::IsPassed(const GameData& game) const
{
    const auto* progress = ProgressOf(game);
    return progress && progress->IsPassed();
}

void SeasonBannerPresenter::Construct(const std::shared_ptr<TrainingModuleData>& trainingModule,
                                      const ModuleProgress* trainingModuleProgress, TrainingPresenterV2*)
{
    _gamesInProgress.clear();
    if (trainingModuleProgress)
        for (const auto& session : trainingModuleProgress->SessionProgresses)
            _gamesInProgress.insert(_gamesInProgress.end(), session.GameProgresses.begin(),
                                    session.GameProgresses.end());
    _quickPlayableGame = nullptr;
    _sessionNumberOrder = -1;
    _isReplay = false;
    // Static, so that the reference below has a lasting empty list to bind to when there is no
    // module; that case ends at the completion panel.
    static const std::vector<std::shared_ptr<TrainingSessionData>> kNoSessions;
    const auto& sessions = trainingModule ? trainingModule->TrainingSessions : kNoSessions;

    // The first other game not played yet, with its session's index.
    std::shared_ptr<GameData> optionalGame;
    // The break leaves just the loop over games; the !optionalGame condition then ends the loop
    // over sessions.
    for (size_t i = 0; i < sessions.size() && !optionalGame; ++i)
        if (sessions[i])
            for (const auto& game : sessions[i]->Games)
                if (game && !game->IsSimulation3D() && !IsPlayed(*game)) {
                    optionalGame = game;
                    _sessionNumberOrder = static_cast<int>(i);
                    break;
                }
    // The first role-play not passed, numbered among the sessions that have one.
    std::shared_ptr<GameData> rolePlay;
    // Sessions without a role-play are not counted. With one that has none, one passed and one not
    // passed, the order is 1 and the banner shows 2, although the session's own index is 2.
    int rolePlayOrder = 0;
    for (const auto& session : sessions) {
        auto game = session ? session->SimsGame() : nullptr;
        if (!game)
            continue;
        if (!IsPassed(*game)) {
            rolePlay = game;
            break;
        }
        ++rolePlayOrder;
    }

    // The completion text is filled whichever banner comes first: the ones behind stay readable.
    if (auto* text = _topBannerSeasonCompleteDescription.Get()) {
        const std::string pattern = TrainingText::Localized(TrainingText::LabelKey(text), text->text());
        text->SetText(Replaced(pattern, _moduleNamePlaceHolder, trainingModule ? trainingModule->Name : ""));
    }

    engine::RectTransform* shown = nullptr;
    if (rolePlay) {
        _offer = Offer::RolePlay;
        _quickPlayableGame = rolePlay;
        // Replaces the session index that the search for another game may have stored.
        _sessionNumberOrder = rolePlayOrder;
        // A role-play offered here has not been passed, so a replay is one that was played without
        // a pass.
        _isReplay = IsPlayed(*rolePlay);
        SetSprite(_topBannerBackground, rolePlay->ShortDescriptionImage);
        SetSprite(_topBannerCharacter, rolePlay->Avatar);
        if (auto* name = _topBannerRoleplayName.Get())
            name->SetText(rolePlay->Name);
        if (auto* number = _topBannerRoleplayNumberOrder.Get())
            number->SetText(std::to_string(_sessionNumberOrder + 1));
        if (auto* image =
                _topBannerButton ? _topBannerButton->gameObject()->GetComponent<engine::Image>() : nullptr)
            image->SetSprite(_isReplay ? _topBannerButtonAsset.replayButton
                                       : _topBannerButtonAsset.quickPlayButton);
        Show(_topBannerButton, true);
        shown = _topBannerRoleplayGame.Get();
    } else if (optionalGame) {
        _offer = Offer::KeepGoing;
        _quickPlayableGame = optionalGame;
        if (auto* image =
                _topBannerButton ? _topBannerButton->gameObject()->GetComponent<engine::Image>() : nullptr)
            image->SetSprite(_topBannerButtonAsset.quickPlayButton);
        Show(_topBannerButton, true);
        shown = _topBannerKeepGoing.Get();
    } else {
        _offer = Offer::Complete;
        Show(_topBannerButton, false);
        shown = _topBannerComplete.Get();
    }
    // Brings the chosen panel in front of its siblings; the other panels are not deactivated.
    if (shown)
        shown->SetAsLastSibling();
    // Undoes the disabling done by an earlier click, as the same button serves the new offer.
    if (auto* button = _topBannerButton.Get())
        button->SetInteractable(true);

    // Construct can run again for new progress; binding once keeps a click from starting two
    // launches.
    if (!_bound) {
        _bound = true;
        BindClick(_topBannerButton.Get(), this, &SeasonBannerPresenter::OnBannerClicked);
    }
}

void SeasonBannerPresenter::OnBannerClicked()
{
    // With the completion panel there is no game, so a click ends here before the indicator
    // starts.
    if (!_quickPlayableGame)
        return;
    if (auto* session = PersistentService::Instance())
        session->PlayFullScreenLoadingIndicator();
    // One launch per click: the button takes no second tap while the launch is pending.
    if (auto* button = _topBannerButton.Get())
        button->SetInteractable(false);
    // The delayed callback checks this handle, and the timer ends with the component, so a banner
    // destroyed during the delay launches nothing.
    engine::Ref<SeasonBannerPresenter> self{this};
    DesignedWaits::Timer("season banner launch delay", kLaunchDelaySeconds)
        .TakeUntilDestroy(this)
        .Subscribe([self](int64_t) {
            if (auto* banner = self.Get())
                banner->OnQuickPlayGame();
        });
}

void SeasonBannerPresenter::OnQuickPlayGame()
{
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    // The game is looked up at launch, not when offered, so the check uses the content the model
    // holds after the delay.
    if (!_quickPlayableGame || !core || !core->FindSessionDataById(_quickPlayableGame->TrainingSessionId)) {
        // A game outside the trainee's content (the gallery's sample) has nowhere to go: the
        // banner stays as it is rather than leaving the indicator over the screen.
        engine::Debug::LogError("The banner's game " + (_quickPlayableGame ? _quickPlayableGame->Name : "") +
                                " is not in the trainee's content");
        // Reverses both effects of the click, the indicator and the disabled button, so the banner
        // can be pressed again.
        if (session)
            session->StopLoadingIndicator();
        if (auto* button = _topBannerButton.Get())
            button->SetInteractable(true);
        return;
    }
    EpisodePresenterV2::LaunchRoleplay(_quickPlayableGame, _sessionNumberOrder);
}
