#pragma once

#include "engine/AsyncOperation.h"
#include "engine/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

enum class LoadSceneMode { Single };

// Builds a scene's objects and sets the component fields the scene sets.
using SceneBuilder = std::function<void(Scene&)>;

// Static face over the current engine's scenes. Loads replace the active scene: its objects are
// destroyed, objects kept across loads stay. A load asked for inside a frame runs at that frame's
// end; outside a frame it runs at once. An asynchronous load runs at the end of the next frame.
class SceneManager {
public:
    // Build indices follow registration order, from 0.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();
    // The active scene, then the scene of the objects kept across loads.
    static std::vector<Scene*> LoadedScenes();

    // After each completed load, once the new objects have run Awake and OnEnable.
    static Signal<Scene*, LoadSceneMode>& sceneLoaded();

    // Every load asked for, in order, for tests.
    static const std::vector<std::string>& LoadRequests();
};

} // namespace engine
