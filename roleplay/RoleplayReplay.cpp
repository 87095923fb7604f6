/*
 * Clears the flag before loading, and skips either step when the scenes manager or active scene is
 * missing.
 */
#include "roleplay/RoleplayReplay.h"

#include "engine/SceneManager.h"
#include "services/scenes/ScenesManager.h"

namespace roleplay {

void ReplayRoleplay()
{
    if (auto* scenes = ScenesManager::Instance())
        scenes->IsChoosePracticeFirst = false;
    if (auto* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(scene->name());
}

} // namespace roleplay
