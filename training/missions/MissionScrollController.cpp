/*
 * Carries the list's vertical scroll position across instances of this component by keeping it in
 * ScenesManager.
 */
#include "training/missions/MissionScrollController.h"

#include "services/scenes/ScenesManager.h"

void MissionScrollController::Start()
{
    auto* scroll = _scrollRect.Get();
    if (!scroll)
        return;
    if (auto* scenes = ScenesManager::Instance())
        scroll->SetVerticalNormalizedPosition(scenes->RecentMissionScrollVerticalValue);
    // Connected only after the stored position is applied, so that restoring it does not go
    // through this handler.
    _scrolled = scroll->valueChanged().Connect([](engine::Vector2 position) {
        if (auto* scenes = ScenesManager::Instance())
            scenes->RecentMissionScrollVerticalValue = position.y;
    });
}

void MissionScrollController::OnDestroy()
{
    _scrolled.Disconnect();
}
