/*
 * Turns the session's play-today reminders into a mark that stays on once set. Start connects to
 * the signal and hides the mark, and the reminders then arrive in OnPlayTodayGameAlert.
 */
#include "progress/performance/PerformancePlayTodayGameAlertPresenterV3.h"

#include "engine/GameObject.h"
#include "services/session/PersistentService.h"

void PerformancePlayTodayGameAlertPresenterV3::Start()
{
    if (auto* session = PersistentService::Instance()) {
        engine::Ref<PerformancePlayTodayGameAlertPresenterV3> self{this};
        _reminder = session->OnRemindPlayToDayGame.Connect([self](bool isAlert) {
            if (auto* mark = self.Get())
                mark->OnPlayTodayGameAlert(isAlert);
        });
    }
    if (auto* mark = _alertButton.Get(); mark && mark->activeSelf())
        mark->SetActive(false);
}

void PerformancePlayTodayGameAlertPresenterV3::OnDisable()
{
    // Listening ends here; a later enabling does not listen again (Start runs once).
    _reminder.Disconnect();
}

void PerformancePlayTodayGameAlertPresenterV3::OnPlayTodayGameAlert(bool isAlert)
{
    // A false reminder before the first true one leaves the mark off; a false one after it leaves
    // the mark on.
    _isAlert = _isAlert || isAlert;
    if (auto* mark = _alertButton.Get())
        mark->SetActive(_isAlert);
}
