/*
 * Registers scene builders and passes load requests to the current engine, which holds all the
 * state used here. A scene's build index is its position in the engine's definition list, and the
 * calls by name turn the name into that index first. Without an engine the calls throw, except
 * LoadedScenes.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"

namespace engine {

namespace {
Engine& Current()
{
    Engine* e = Engine::Current();
    if (!e)
        throw std::logic_error("No engine is running.");
    return *e;
}
} // namespace

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder)
{
    Engine& e = Current();
    int index = e.FindSceneIndex(name);
    // Registering a known name swaps only the builder, so its build index stays the same. A new
    // name goes at the end and shifts no other index.
    if (index >= 0)
        e._sceneDefs[static_cast<size_t>(index)].builder = std::move(builder);
    else
        e._sceneDefs.push_back({name, std::move(builder)});
}

bool SceneManager::HasScene(const std::string& name)
{
    return Current().FindSceneIndex(name) >= 0;
}

void SceneManager::LoadScene(const std::string& name)
{
    Engine& e = Current();
    int index = e.FindSceneIndex(name);
    if (index < 0) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    e.RequestLoad(index, false, nullptr);
}

void SceneManager::LoadScene(int buildIndex)
{
    Current().RequestLoad(buildIndex, false, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    Engine& e = Current();
    int index = e.FindSceneIndex(name);
    if (index < 0) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    auto op = std::make_shared<AsyncOperation>();
    Engine& e = Current();
    // The sign is tested before the cast to an unsigned type. With three scenes, 0 to 2 pass,
    // while -1 and 3 return null.
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= e._sceneDefs.size()) {
        e.RequestLoad(buildIndex, true, nullptr); // logs the error
        return nullptr;
    }
    e.RequestLoad(buildIndex, true, op);
    return op;
}

Scene* SceneManager::GetActiveScene()
{
    return Current().activeScene();
}

std::vector<Scene*> SceneManager::LoadedScenes()
{
    // Gives an empty list without an engine, so object lookups built on it find nothing instead of
    // throwing.
    Engine* e = Engine::Current();
    return e ? e->loadedScenes() : std::vector<Scene*>{};
}

Signal<Scene*, LoadSceneMode>& SceneManager::sceneLoaded()
{
    // The signal is the engine's own, so subscriptions belong to the engine current at the time of
    // the call.
    return Current()._sceneLoaded;
}

const std::vector<std::string>& SceneManager::LoadRequests()
{
    return Current()._loadRequests;
}

} // namespace engine
