/*
 * Runs one play from loading its game to handing over its scores. RecordGameScore gathers the
 * records, OnConversationEnd rounds the percentage once and uses that number for the result
 * screen, the analytics and the submission, and OnSubmitScore completes the records and empties
 * the list. OnWinGame takes the same ending with a flag set that discards the records.
 */
#include "roleplay/RolePlayPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "model/CoreGameModel.h"
#include "model/Percentage.h"
#include "model/records/GameData.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "roleplay/RoleplayScoreSummaryModel.h"
#include "services/session/PersistentService.h"

namespace {

void Log(const std::string& text)
{
    engine::Debug::Log(std::string{RolePlayPresenter::kTAG} + ": " + text);
}

} // namespace

void RolePlayPresenter::Awake()
{
    if (auto* button = _autoWinButton.Get())
        button->gameObject()->SetActive(false);
}

void RolePlayPresenter::OnEnable()
{
    _gameScores.clear();
    LoadGameData();
}

void RolePlayPresenter::LoadGameData()
{
    // The game is read once: a call that finds one held, as on a second enable, logs an error and
    // keeps it. With no session or no core model it stays null, and records then carry GameID 0.
    if (_gameData) {
        engine::Debug::LogError(std::string{kTAG} + ": The game content data has existed!", this);
        return;
    }
    if (auto* session = PersistentService::Instance())
        if (const auto& core = session->GetCoreGameModel())
            _gameData = core->CurrentGameData();
}

void RolePlayPresenter::Start()
{
    StartPanels(false, [this] { OnQuitGame(); });
    if (auto* button = _autoWinButton.Get())
        _autoWin.push_back(button->clicked().Connect([this] { OnWinGame(); }));
    ListenForTheEnd();
    OnAnalyticsTrackingGameScreenViewed();
    OnAnalyticsTrackingGameStarted();
}

void RolePlayPresenter::OnQuitGame()
{
    OnCloseGame();
}

// The pass mark and percentage are left for OnSubmitScore, since they depend on the whole play. An
// empty skill id leaves that field at its default.
void RolePlayPresenter::RecordGameScore(const std::string& contentfulId, int skillId, int rawScore,
                                        int maxPossibleRawScore, const std::string& skillContenfulId)
{
    GameScore score;
    score.GameID = _gameData ? static_cast<int32_t>(_gameData->DatabaseId) : 0;
    score.SkillID = skillId;
    score.GameContentfulId = contentfulId;
    score.RawScore = rawScore;
    score.MaxPossibleRawScore = maxPossibleRawScore;
    score.GameCompletedTime = engine::Time::UtcNowTicks();
    if (!skillContenfulId.empty())
        score.SkillContentfulId = skillContenfulId;
    _gameScores.push_back(std::move(score));
}

void RolePlayPresenter::OnConversationEnd(engine::Transform*)
{
    if (!BeginEnd())
        return;
    Log("OnConversationEnd");
    RoleplayEntryPresenter* screen = _dialogueUI.Get();
    // Without a dialogue screen the percentage is 0, and the play still ends with a result.
    _percentComplete =
        screen ? Percentage::RoundHalfToEven(screen->ScoreSummaryModel().CompletePercent()) : 0;
    if (auto* feedback = screen ? screen->FeedbackPresenter() : nullptr)
        feedback->ShowGameFeedback(static_cast<float>(_percentComplete));
    ShowResult();
    OnAnalyticsTrackingGameResultViewed(_percentComplete);
    OnSubmitScore(static_cast<float>(_percentComplete));
}

void RolePlayPresenter::OnSubmitScore(float percentComplete)
{
    if (_autoWon) {
        // A won-by-tool play is not the trainee's: it reaches no score.
        Log("auto-win: nothing is submitted");
        _gameScores.clear();
        return;
    }
    const int32_t percent = Percentage::RoundHalfToEven(percentComplete);
    // One time for the whole play, on the device's clock.
    const int64_t now = engine::Time::LocalNowTicks();
    // Each record gets the overall result, not its own: in a play rounded to 60, a record of 0 out
    // of 2 points is also marked as passed; at 59 none is.
    for (auto& record : _gameScores) {
        record.GameCompleteNow(now);
        record.IsGamePassed = percent >= kPassPercent;
        record.CompletedAsPercent = percent;
    }
    if (auto* session = PersistentService::Instance(); session && !_gameScores.empty())
        session->AddTrainingScores(_gameScores);
    _gameScores.clear();
}

void RolePlayPresenter::OnWinGame()
{
    if (!_developerTools)
        return;
    RoleplayEntryPresenter* screen = _dialogueUI.Get();
    if (!screen)
        return;
    // Must be set before the conversation ends, because the ending calls OnSubmitScore, which
    // reads it.
    _autoWon = true;
    auto& summary = screen->ScoreSummaryModel();
    // One point out of one stands in for whatever was answered before.
    summary.SetScore(1);
    summary.SetMaxPossibleScore(1);
    screen->SetIsPassSims(true);
    auto* runtime = dialogue::Runtime::Instance();
    if (!runtime) {
        OnConversationEnd(nullptr);
        return;
    }
    // The running conversation is stopped first (that tells no one), so it cannot end the play
    // a second time.
    runtime->StopConversation();
    runtime->BroadcastConversationEnd(gameObject());
}
