/*
 * Runs the role-play scene around its conversation: loads the game's pictures and music, wires the
 * panels and buttons, and closes the play with a result. RecordGameScore gathers records in
 * _gameScores while the conversation runs. OnConversationEnd then sets _percentComplete before
 * anything else reads it, because the feedback, the analytics event and OnSubmitScore share that
 * value. OnSubmitScore stamps the records, passes them on and empties the list. References from
 * the scene are tested before use, so an absent panel or button just drops its own step. Every way
 * out goes through _exit.
 */
#include "roleplay/RoleplayPresenterV2.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioClipRequest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "minigames/frame/HowToPlayPageProgress.h"
#include "model/CoreGameModel.h"
#include "model/Percentage.h"
#include "model/ScenarioBadgesAsset.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "model/records/GameTypeDefine.h"
#include "model/records/TrainingModuleData.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RoleplayAssetErrorPopup.h"
#include "roleplay/RoleplayConversationControllerV2.h"
#include "roleplay/RoleplayEntryPresenterV2.h"
#include "roleplay/RoleplayScoreSummaryModel.h"
#ifdef VOXLA_DEVELOPER_TOOLS
#include "roleplay/devtools/LipsyncValidationPresenter.h"
#endif
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioObject.h"
#include "services/session/PersistentService.h"

namespace {

// Null when there is no session, so callers test the result before using it.
std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

void Log(const std::string& text)
{
    engine::Debug::Log(std::string{RoleplayPresenterV2::kTAG} + ": " + text);
}

// The properties every event of this game carries.
platform::AnalyticsProperties GameProperties(const GameData* game)
{
    // Without a game the event still carries the module and the day.
    platform::AnalyticsProperties properties;
    if (game) {
        properties["name"] = GameTypeDefineParser::ToString(game->GameType);
        properties["contentful_entry_id_or_url"] = game->ContentfulId;
    }
    if (auto core = Core()) {
        if (auto module = core->CurrentTrainingModule())
            properties["module_name"] = module->Name;
        // The session index counts from zero and the reported day from one: index 0 is sent as day
        // 1.
        properties["day"] = core->GetCurrentTrainingSessionIndex() + 1;
    }
    return properties;
}

// HasInstance is asked first, so reporting an event never requests an instance that is not there.
// Callers skip the event on null.
AnalyticsServiceHelper* Analytics()
{
    return AnalyticsServiceHelper::HasInstance() ? AnalyticsServiceHelper::Instance() : nullptr;
}

} // namespace

void RoleplayPresenterV2::Awake()
{
    if (auto* panel = _lipsyncValidationPanel.Get())
        panel->SetActive(false);
    if (auto* popup = _voxaPracticeMakesPerfectPopup.Get())
        popup->SetActive(false);
}

void RoleplayPresenterV2::OnEnable()
{
    // Records from an earlier enabling must not be mixed into the coming play.
    _gameScores.clear();
    LoadGameData();
}

void RoleplayPresenterV2::LoadGameData()
{
    // The data is taken once per presenter. A second enabling stops here, so the sprites are not
    // set again and the music is not loaded twice.
    if (_gameData) {
        engine::Debug::LogError(std::string{kTAG} + ": The game content data has existed!", this);
        return;
    }
    if (auto core = Core())
        _gameData = core->CurrentGameData();
    FillRoleplayAssets();
}

// Each asset is optional: a missing picture leaves the sprite set in the scene, and a missing or
// empty music path starts no loading.
void RoleplayPresenterV2::FillRoleplayAssets()
{
    if (!_gameData)
        return;
    if (auto* background = _background.Get(); background && _gameData->RoleplayBackgroundImage)
        background->SetSprite(_gameData->RoleplayBackgroundImage->Sprite());
    if (auto* foreground = _foreGround.Get(); foreground && _gameData->RoleplayForegroundImage)
        foreground->SetSprite(_gameData->RoleplayForegroundImage->Sprite());
    if (_gameData->RoleplayBgm && !_gameData->RoleplayBgm->filePath.empty())
        StartCoroutine(GetAudio("file://" + _gameData->RoleplayBgm->filePath));
}

// The url is taken by value because the routine still reads it after its first suspension, when a
// caller's temporary string would be gone.
engine::Routine RoleplayPresenterV2::GetAudio(std::string url)
{
    auto request = engine::AudioClipRequest::Get(url);
    // Named waits: a temporary in the yield expression loses its captures (GCC 12).
    engine::WaitUntil done{[request] { return request->isDone(); }};
    co_yield std::move(done);
    // A failed load ends the routine before the music is touched, so the play goes on with
    // whatever was sounding.
    if (!request->error().empty() || !request->clip()) {
        engine::Debug::LogError(std::string{kTAG} + ": Can not load audio from path + " + url, this);
        co_return;
    }
    auto clip = request->clip();
    // A clip that never finishes loading keeps the routine waiting until the scene goes.
    engine::WaitUntil loaded{[clip] { return clip->loadState() == engine::AudioDataLoadState::Loaded; }};
    co_yield std::move(loaded);
    // An audio object assigned in the scene is reused and only its clip is replaced; a new one is
    // made only when none was set.
    if (!_roleplayBGM)
        _roleplayBGM = std::make_shared<AudioObject>();
    _roleplayBGM->audioClip = clip;
    AudioManager::SwapMusic(_roleplayBGM, kMusicFadeSeconds, kMusicFadeSeconds);
}

void RoleplayPresenterV2::Start()
{
    // The pager is looked up once and kept. The true argument includes inactive children, as the
    // panel may already be hidden.
    if (auto* panel = _howToPlayPanel.Get())
        _howToPlayPage = panel->GetComponentInChildren<HowToPlayPageProgress>(true);
    if (auto* panel = _gameStartPanel.Get())
        panel->SetActive(false);
    if (auto* panel = _howToPlayPanel.Get())
        panel->SetActive(false);
    ShowResultPanel(false);
    ShowPausePopup(false);
    // The handlers capture this, so their connections are kept in _buttons and dropped together in
    // OnDestroy.
    if (auto* close = _closeButton.Get())
        _buttons.push_back(close->clicked().Connect([this] { ShowPausePopup(true); }));
    if (auto* quit = _gamePauseQuitButton.Get())
        _buttons.push_back(quit->clicked().Connect([this] { OnQuitGame(); }));
    if (auto* resume = _gamePauseResumeButton.Get())
        _buttons.push_back(resume->clicked().Connect([this] { ShowPausePopup(false); }));
    if (auto* open = _openObjectiveButton.Get())
        _buttons.push_back(open->clicked().Connect([this] { OnOpenGameObjectivePanel(); }));
    // The panels' buttons can only be tapped while their panel shows.
    if (auto* go = _gameStartLetGoButton.Get())
        _buttons.push_back(go->clicked().Connect([this] { OnStartSimulation(); }));
    if (auto* exit = _gameStartPanelExitButton.Get())
        _buttons.push_back(exit->clicked().Connect([this] { OnNextGame(); }));
    if (auto* howToPlay = _gameStartHowToPlayButton.Get())
        _buttons.push_back(howToPlay->clicked().Connect([this] { OnOpenInstructionPanel(); }));
    if (auto* next = _howToPlayNextButton.Get())
        _buttons.push_back(next->clicked().Connect([this] { OnGameInstructionNext(); }));
    if (auto* secret = _secretButton.Get())
        _buttons.push_back(secret->clicked().Connect([this] {
            // Taps count only while the switch is still being looked for; LateUpdate compares the
            // count with the limit.
            if (_checkingSecretSwitch)
                ++_secretButtonCount;
        }));
    if (auto* controller = _roleplayConversationController.Get())
        RoleplayAssetErrorPopup::Bind(
            _assetErrorPopup.Get(), _assetErrorCloseButton.Get(), controller->Playability(),
            [this] { OnQuitGame(); }, _buttons);
    // The runtime holds this presenter as a listener until OnDestroy removes it. Without that
    // removal it would call a destroyed object.
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->AddEndListener(this);
    // OnEnable runs before Start, so the game data these events describe has already been looked
    // up.
    OnAnalyticsTrackingGameScreenViewed();
    OnAnalyticsTrackingGameStarted();
}

void RoleplayPresenterV2::LateUpdate()
{
    if (_checkingSecretSwitch)
        CheckSecretSwitch();
}

void RoleplayPresenterV2::CheckSecretSwitch()
{
    // With the default of 7, six taps return here and the seventh goes on at the next LateUpdate.
    if (!_secretButton || _secretButtonCount < _secretButtonTapCount)
        return;
    // Clearing the flag makes the reveal happen once: it ends both this check and the counting of
    // taps.
    _checkingSecretSwitch = false;
    if (auto* toggle = _gameStartPanelDebugLipsyncButton.Get())
        toggle->gameObject()->SetActive(true);
    _isCheatMode = true;
    Log("cheat mode: the answers keep their order and no score is submitted");
}

HowToPlayPageProgress* RoleplayPresenterV2::HowToPlayPage() const
{
    return _howToPlayPage.Get();
}

void RoleplayPresenterV2::OnOpenGameObjectivePanel()
{
    if (auto* panel = _gameStartPanel.Get())
        panel->SetActive(true);
    if (auto* panel = _howToPlayPanel.Get())
        panel->SetActive(false);
    // The how-to-play button is made tappable again here, ready for the next time that panel
    // opens.
    if (auto* next = _howToPlayNextButton.Get())
        next->SetInteractable(true);
}

void RoleplayPresenterV2::OnOpenInstructionPanel()
{
    if (auto* panel = _gameStartPanel.Get())
        panel->SetActive(false);
    // The pager starts from its first page each time it shows.
    if (auto* panel = _howToPlayPanel.Get())
        panel->SetActive(true);
}

void RoleplayPresenterV2::OnGameInstructionNext()
{
    // On Page3 the button returns to the objective panel. It does the same when no pager was
    // found, so the player is not held on this panel.
    auto* pager = HowToPlayPage();
    if (pager && pager->PageNum != HowToPlayNumberOfPage::Page3)
        pager->OnPageSwipeForward();
    else
        OnOpenGameObjectivePanel();
}

void RoleplayPresenterV2::OnStartSimulation()
{
    // Play starts with the conversation, not with this button.
    if (auto* panel = _gameStartPanel.Get())
        panel->SetActive(false);
    if (auto* panel = _howToPlayPanel.Get())
        panel->SetActive(false);
}

void RoleplayPresenterV2::OnStartRoleplayConversation()
{
#ifdef VOXLA_DEVELOPER_TOOLS
    auto* panel = _lipsyncValidationPanel.Get();
    if (!panel)
        return;
    // Awake has hidden this panel, so the search must include inactive children.
    _lipsyncValidationPresenter = panel->GetComponentInChildren<LipsyncValidationPresenter>(true);
    if (auto* toggle = _gameStartPanelDebugLipsyncButton.Get()) {
        // The toggle is set to off before the handler is connected, so this reset does not run
        // OnToggleDebugMode.
        toggle->SetIsOn(false);
        _debugToggle = toggle->valueChanged().Connect([this](bool isOn) { OnToggleDebugMode(isOn); });
    }
    auto* validation = _lipsyncValidationPresenter.Get();
    auto* controller = _roleplayConversationController.Get();
    auto* screen = _dialogueUI.Get();
    // The list is filled only when the validation view, the controller, the screen and its
    // customer all exist, hence the call after the customers are made.
    if (validation && controller && screen && screen->CustomerCharacter())
        validation->ImportReponseNodes(screen->CustomerCharacter(), controller->CustomerReponseNodes());
#endif
}

void RoleplayPresenterV2::OnToggleDebugMode(bool isOn)
{
    // The label names what the next tap does, not the present state: it reads "DEBUG OFF" while
    // debugging is on.
    if (auto* toggle = _gameStartPanelDebugLipsyncButton.Get())
        if (auto* label = toggle->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetText(isOn ? kDebugOffLabel : kDebugOnLabel);
    if (isOn)
        ActivateLipsyncValidation();
    else
        DeActivateLipsyncValidation();
}

void RoleplayPresenterV2::ActivateLipsyncValidation()
{
    if (auto* panel = _lipsyncValidationPanel.Get())
        panel->SetActive(true);
}

void RoleplayPresenterV2::DeActivateLipsyncValidation()
{
    if (auto* panel = _lipsyncValidationPanel.Get())
        panel->SetActive(false);
}

void RoleplayPresenterV2::OnDestroy()
{
    // Connections go first, so no button can call into the presenter while it is being torn down.
    _buttons.clear();
    _debugToggle.Disconnect();
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->RemoveEndListener(this);
}

void RoleplayPresenterV2::ShowPausePopup(bool show)
{
    // The popup only covers the screen: the conversation and its timers go on behind it.
    if (auto* popup = _gamePausePopup.Get())
        popup->SetActive(show);
}

void RoleplayPresenterV2::ShowResultPanel(bool show)
{
    // The panel is hidden through its canvas group and its object stays active. Raycasts are
    // switched along with the alpha, because an invisible group would otherwise still catch taps
    // meant for what lies beneath.
    if (auto* panel = _resultPassSimsPanel.Get())
        if (auto* group = panel->GetComponent<engine::CanvasGroup>()) {
            group->SetAlpha(show ? 1.0f : 0.0f);
            group->SetBlocksRaycasts(show);
            group->SetInteractable(show);
        }
}

void RoleplayPresenterV2::OnAnalyticsTrackingGameScreenViewed()
{
    if (auto* analytics = Analytics())
        analytics->TrackGameScreenViewed(GameProperties(_gameData.get()));
}

void RoleplayPresenterV2::OnAnalyticsTrackingGameStarted()
{
    if (auto* analytics = Analytics())
        analytics->TrackMiniGameStarted(GameProperties(_gameData.get()));
}

void RoleplayPresenterV2::OnAnalyticsTrackingGameResultViewed()
{
    auto* analytics = Analytics();
    if (!analytics)
        return;
    // The module id and the score are added to the common properties. The score is
    // _percentComplete, so this must run after OnConversationEnd has set it.
    auto properties = GameProperties(_gameData.get());
    if (auto core = Core())
        if (auto module = core->CurrentTrainingModule())
            properties["module_id"] = static_cast<int32_t>(module->DatabaseId);
    properties["score"] = _percentComplete;
    analytics->TrackMiniGameResultScreenViewed(properties);
}

// Keeps one record per call, with no merging of duplicates. The pass flag and percentage are not
// known yet; OnSubmitScore fills them in. The game id is 0 when no game data was found.
void RoleplayPresenterV2::RecordGameScore(const std::string& contentfulId, int skillId, int rawScore,
                                          int maxPossibleRawScore,
                                          const std::optional<std::string>& skillContenfulId)
{
    GameScore score;
    score.GameID = _gameData ? static_cast<int32_t>(_gameData->DatabaseId) : 0;
    score.SkillID = skillId;
    score.GameContentfulId = contentfulId;
    score.RawScore = rawScore;
    score.MaxPossibleRawScore = maxPossibleRawScore;
    score.GameCompletedTime = engine::Time::UtcNowTicks();
    score.SkillContentfulId = skillContenfulId;
    _gameScores.push_back(std::move(score));
}

void RoleplayPresenterV2::OnConversationEnd(engine::Transform*)
{
    Log("OnConversationEnd");
    auto* screen = _dialogueUI.Get();
    if (screen) {
        // The remaining choices are recorded before the summary is read, so that they count in the
        // percentage.
        screen->OnRecordRemainUserChoice(screen->DeathState());
        // Halves go to the even neighbour: 62.5 becomes 62 and 63.5 becomes 64. Without a screen
        // the percentage keeps its earlier value, 0 at first.
        _percentComplete = Percentage::RoundHalfToEven(screen->ScoreSummaryModel().CompletePercent());
        if (auto* feedback = screen->FeedbackPresenter())
            feedback->ShowGameFeedback(static_cast<float>(_percentComplete));
    }
    ShowResultPanel(true);
    OnAnalyticsTrackingGameResultViewed();
    // Submission comes last because it empties _gameScores.
    OnSubmitScore();
}

void RoleplayPresenterV2::OnSubmitScore()
{
    // A play in cheat mode is not graded play: nothing of it reaches the backend.
    if (_isCheatMode) {
        Log("cheat mode: " + std::to_string(_gameScores.size()) + " records not submitted");
        // The early return also leaves the module's two tooltip flags as they were.
        _gameScores.clear();
        return;
    }
    // The Failure tier's score is the limit a play must exceed. Without that tier no record passes
    // and the tooltip flags are not changed, but the records are still handed over.
    const ScenarioBadgeData* failure =
        _badgeDataReference ? _badgeDataReference->GetBadgeWithCaseFail() : nullptr;
    if (!failure)
        engine::Debug::LogError(std::string{kTAG} + ": no Failure tier, so no record passes", this);
    auto core = Core();
    std::shared_ptr<TrainingModuleData> module;
    // The current module only supplies the id; the flags below are set on the record the core
    // model finds for it.
    if (core)
        if (auto current = core->CurrentTrainingModule())
            module = core->FindModuleById(current->DatabaseId);
    // One time for the whole play, on the device's clock.
    const int64_t now = engine::Time::LocalNowTicks();
    for (auto& record : _gameScores) {
        record.GameCompleteNow(now);
        // The comparison is strict and uses the whole play's percentage, so all records get the
        // same result. With a limit of 60, a play at 61 passes and one at 60 does not.
        record.IsGamePassed = failure && _percentComplete > failure->percentScore;
        record.CompletedAsPercent = _percentComplete;
    }
    if (module && failure) {
        // Both flags get the same number: with a limit of 60, a play at 45 stores 1 and one at 80
        // stores 2.
        const int32_t show = _percentComplete < failure->percentScore ? 1 : 2;
        module->SetIsShowAlertTheGuidelinesToolTip(show);
        module->SetIsShowHintTheGuidelinesToolTip(show);
    }
    if (auto* session = PersistentService::Instance(); session && !_gameScores.empty())
        session->AddTrainingScores(_gameScores);
    // The list is emptied whether or not a session took it, so a repeated call has nothing to
    // submit twice.
    _gameScores.clear();
}

void RoleplayPresenterV2::OnNextGame()
{
    LeaveForMain();
}

void RoleplayPresenterV2::OnCloseGame()
{
    LeaveForMain();
}

void RoleplayPresenterV2::OnQuitGame()
{
    LeaveForMain();
}

void RoleplayPresenterV2::OnReplayGame()
{
    // Reloading replaces the scene and this presenter with it, so the scores and the cheat mode
    // start afresh.
    _exit.ReloadScene();
}

void RoleplayPresenterV2::LeaveForMain()
{
    // Leaving submits nothing itself: records reach the session only through OnSubmitScore, which
    // runs when the conversation ends.
    _exit.ToMain();
}
