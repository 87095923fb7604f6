/*
 * Each public step first claims the exit through Leave, which sets one flag that nothing here
 * resets. The steps therefore share a single use, and a later one returns false before it reaches
 * the scene manager or the replay.
 */
#include "roleplay/SceneExit.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "roleplay/RoleplayReplay.h"
#include "services/scenes/SceneNames.h"

namespace roleplay {

bool SceneExit::Leave()
{
    if (_leaving)
        return false;
    _leaving = true;
    return true;
}

bool SceneExit::ToMain()
{
    if (!Leave())
        return false;
    engine::SceneManager::LoadScene(SceneNames::Main);
    return true;
}

bool SceneExit::ReloadScene()
{
    if (!Leave())
        return false;
    if (auto* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(scene->name());
    return true;
}

bool SceneExit::ReplayRoleplay()
{
    if (!Leave())
        return false;
    roleplay::ReplayRoleplay();
    return true;
}

} // namespace roleplay
