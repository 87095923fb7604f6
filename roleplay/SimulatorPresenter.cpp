/*
 * Drives a practice run of the conversation through to its result. Start sets up the panels,
 * registers for the conversation's end and sends the two opening events. The end handler takes the
 * percentage from the dialogue screen once, then hands it to the feedback and, rounded, to the
 * result event before the result panel appears. The events describe whatever AnalyticsGame
 * returns, which the base class asks for.
 */
#include "roleplay/SimulatorPresenter.h"

#include "engine/Debug.h"
#include "model/CoreGameModel.h"
#include "model/Percentage.h"
#include "model/records/GameData.h"
#include "model/records/TrainingSessionData.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "roleplay/RoleplayScoreSummaryModel.h"
#include "services/session/PersistentService.h"

void SimulatorPresenter::Start()
{
    StartPanels(true, [this] { OnCloseGame(); });
    ListenForTheEnd();
    OnAnalyticsTrackingGameScreenViewed();
    OnAnalyticsTrackingGameStarted();
}

std::shared_ptr<GameData> SimulatorPresenter::AnalyticsGame() const
{
    auto* session = PersistentService::Instance();
    if (!session)
        return nullptr;
    if (auto trainingSession = session->GetTrainingSession())
        if (auto game = trainingSession->SimsGame())
            return game;
    // A session without a 3D role-play game: the events describe the game being played.
    if (!_warnedNoSimsGame) {
        // The base class asks for the game at every event, so the flag keeps this to one warning
        // per presenter.
        _warnedNoSimsGame = true;
        engine::Debug::LogWarning(
            std::string{kTAG} +
            ": the session has no 3D role-play game; the analytics take the current game");
    }
    const auto& core = session->GetCoreGameModel();
    return core ? core->CurrentGameData() : nullptr;
}

void SimulatorPresenter::OnConversationEnd(engine::Transform*)
{
    if (!BeginEnd())
        return;
    engine::Debug::Log(std::string{kTAG} + ": OnConversationEnd");
    RoleplayEntryPresenter* screen = _dialogueUI.Get();
    // With no dialogue screen the percentage is 0, and ShowResult picks the fail panel.
    _percentComplete = screen ? screen->ScoreSummaryModel().CompletePercent() : 0;
    if (auto* feedback = screen ? screen->FeedbackPresenter() : nullptr)
        feedback->ShowGameFeedback(_percentComplete);
    OnAnalyticsTrackingGameResultViewed(Percentage::RoundHalfToEven(_percentComplete));
    ShowResult();
}
