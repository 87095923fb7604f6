/*
 * Loads the roleplay scene and, when the scenes manager exists, marks there that a roleplay
 * mission was played.
 */
#include "training/missions/MissionConversation.h"

#include "engine/SceneManager.h"
#include "services/scenes/SceneNames.h"
#include "services/scenes/ScenesManager.h"

void MissionConversation::LoadFromCarousel()
{
    engine::SceneManager::LoadScene(SceneNames::RoleplayV4);
    if (auto* scenes = ScenesManager::Instance())
        scenes->JustPlayedRoleplayMission = true;
}
