#include "roleplay/RoleplayPresenterV2.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "model/CoreGameModel.h"
#include "model/Percentage.h"
#include "model/ScenarioBadgesAsset.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "model/records/GameTypeDefine.h"
#include "model/records/TrainingModuleData.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RoleplayEntryPresenterV2.h"
#include "roleplay/RoleplayScoreSummaryModel.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"

namespace {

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
    platform::AnalyticsProperties properties;
    if (game) {
        properties["name"] = GameTypeDefineParser::ToString(game->GameType);
        properties["contentful_entry_id_or_url"] = game->ContentfulId;
    }
    if (auto core = Core()) {
        if (auto module = core->CurrentTrainingModule())
            properties["module_name"] = module->Name;
        properties["day"] = core->GetCurrentTrainingSessionIndex() + 1;
    }
    return properties;
}

AnalyticsServiceHelper* Analytics()
{
    return AnalyticsServiceHelper::HasInstance() ? AnalyticsServiceHelper::Instance() : nullptr;
}

} // namespace

void RoleplayPresenterV2::Awake()
{
    if (auto* popup = _voxaPracticeMakesPerfectPopup.Get())
        popup->SetActive(false);
}

void RoleplayPresenterV2::OnEnable()
{
    _gameScores.clear();
    LoadGameData();
}

void RoleplayPresenterV2::LoadGameData()
{
    if (_gameData) {
        engine::Debug::LogError(std::string{kTAG} + ": The game content data has existed!", this);
        return;
    }
    if (auto core = Core())
        _gameData = core->CurrentGameData();
    FillRoleplayAssets();
}

void RoleplayPresenterV2::FillRoleplayAssets()
{
    if (!_gameData)
        return;
    if (auto* background = _background.Get(); background && _gameData->RoleplayBackgroundImage)
        background->SetSprite(_gameData->RoleplayBackgroundImage->Sprite());
    if (auto* foreground = _foreGround.Get(); foreground && _gameData->RoleplayForegroundImage)
        foreground->SetSprite(_gameData->RoleplayForegroundImage->Sprite());
}

void RoleplayPresenterV2::Start()
{
    ShowResultPanel(false);
    ShowPausePopup(false);
    if (auto* close = _closeButton.Get())
        _buttons.push_back(close->clicked().Connect([this] { ShowPausePopup(true); }));
    if (auto* quit = _gamePauseQuitButton.Get())
        _buttons.push_back(quit->clicked().Connect([this] { OnQuitGame(); }));
    if (auto* resume = _gamePauseResumeButton.Get())
        _buttons.push_back(resume->clicked().Connect([this] { ShowPausePopup(false); }));
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->AddEndListener(this);
    OnAnalyticsTrackingGameScreenViewed();
    OnAnalyticsTrackingGameStarted();
}

void RoleplayPresenterV2::OnDestroy()
{
    _buttons.clear();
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
    auto properties = GameProperties(_gameData.get());
    if (auto core = Core())
        if (auto module = core->CurrentTrainingModule())
            properties["module_id"] = static_cast<int32_t>(module->DatabaseId);
    properties["score"] = _percentComplete;
    analytics->TrackMiniGameResultScreenViewed(properties);
}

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
        screen->OnRecordRemainUserChoice(screen->DeathState());
        _percentComplete = Percentage::RoundHalfToEven(screen->ScoreSummaryModel().CompletePercent());
        if (auto* feedback = screen->FeedbackPresenter())
            feedback->ShowGameFeedback(static_cast<float>(_percentComplete));
    }
    ShowResultPanel(true);
    OnAnalyticsTrackingGameResultViewed();
    OnSubmitScore();
}

void RoleplayPresenterV2::OnSubmitScore()
{
    const ScenarioBadgeData* failure =
        _badgeDataReference ? _badgeDataReference->GetBadgeWithCaseFail() : nullptr;
    if (!failure)
        engine::Debug::LogError(std::string{kTAG} + ": no Failure tier, so no record passes", this);
    auto core = Core();
    std::shared_ptr<TrainingModuleData> module;
    if (core)
        if (auto current = core->CurrentTrainingModule())
            module = core->FindModuleById(current->DatabaseId);
    // One time for the whole play, on the device's clock.
    const int64_t now = engine::Time::LocalNowTicks();
    for (auto& record : _gameScores) {
        record.GameCompleteNow(now);
        record.IsGamePassed = failure && _percentComplete > failure->percentScore;
        record.CompletedAsPercent = _percentComplete;
    }
    if (module && failure) {
        const int32_t show = _percentComplete < failure->percentScore ? 1 : 2;
        module->SetIsShowAlertTheGuidelinesToolTip(show);
        module->SetIsShowHintTheGuidelinesToolTip(show);
    }
    if (auto* session = PersistentService::Instance(); session && !_gameScores.empty())
        session->AddTrainingScores(_gameScores);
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
    if (_leaving)
        return;
    _leaving = true;
    if (auto* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(scene->name());
}

void RoleplayPresenterV2::LeaveForMain()
{
    if (_leaving)
        return;
    _leaving = true;
    engine::SceneManager::LoadScene(SceneNames::Main);
}
