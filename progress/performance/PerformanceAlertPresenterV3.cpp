/*
 * Shows or hides one mark from three session events, connected on enable and dropped on disable.
 * All of them end in OnPerformanceAlert, so the latest one decides: an empty badge list hides a
 * mark that a reminder had just switched on.
 */
#include "progress/performance/PerformanceAlertPresenterV3.h"

#include "engine/GameObject.h"
#include "model/badges/BadgesModel.h"
#include "services/session/PersistentService.h"

void PerformanceAlertPresenterV3::OnEnable()
{
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    engine::Ref<PerformanceAlertPresenterV3> self{this};
    _reminder = session->OnRemindPlayToDayGame.Connect([self](bool isAlert) {
        if (auto* mark = self.Get())
            mark->OnPerformanceAlert(isAlert);
    });
    auto onBadges = [self](const std::vector<std::shared_ptr<BadgeData>>& badges) {
        if (auto* mark = self.Get())
            mark->OnBadgeUnlocked(badges);
    };
    _awarded = session->OnNewBadgeAwarded.Connect(onBadges);
    _announced = session->OnShowNotificationNewBadgeAwarded.Connect(onBadges);
    // Events raised while disabled were missed, so the mark starts from the badge list the session
    // holds now; without a badges model it stays as it was.
    if (const auto& badges = session->GetBadgesModel())
        OnBadgeUnlocked(badges->BadgesRecentHaveChanged);
}

void PerformanceAlertPresenterV3::OnDisable()
{
    _reminder.Disconnect();
    _awarded.Disconnect();
    _announced.Disconnect();
}

void PerformanceAlertPresenterV3::OnPerformanceAlert(bool isAlert)
{
    if (auto* mark = _alertButton.Get())
        mark->SetActive(isAlert);
}

void PerformanceAlertPresenterV3::OnBadgeUnlocked(
    const std::vector<std::shared_ptr<BadgeData>>& badgesAwarded)
{
    OnPerformanceAlert(!badgesAwarded.empty());
}
