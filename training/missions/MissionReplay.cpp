/*
 * Passes a replay callback and the mission's name on through the session's popup event, dropping
 * both when nobody listens.
 */
#include "training/missions/MissionReplay.h"

#include "services/session/PersistentService.h"

void MissionReplay::Ask(std::function<void()> replay, const std::string& missionName)
{
    auto* session = PersistentService::Instance();
    if (session && session->OnShowReplayMissionPopup.HasListeners())
        session->OnShowReplayMissionPopup.Raise(std::move(replay), missionName);
}
