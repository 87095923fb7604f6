#pragma once

#include "engine/Prefab.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioClip;

// What the app loads by path: object templates ("RolePlay/Characters/<name>"), audio clips
// ("Audio/<name>") and the lengths of animation clips ("Animations/<name>"). Nothing is packaged
// with the binary, so the app and the tests register each item (or a factory of it) first. One
// registry per engine: `Resources::Current()`, or `Engine::Extension<Resources>()`.
class Resources {
public:
    using ClipFactory = std::function<std::shared_ptr<AudioClip>()>;

    // The current engine's registry; none outside an engine.
    static Resources* Current();

    void RegisterPrefab(const std::string& path, Prefab prefab);
    void RegisterAudioClip(const std::string& path, std::shared_ptr<AudioClip> clip);
    // Made on each load, for clips that must not be shared between players.
    void RegisterAudioClipFactory(const std::string& path, ClipFactory factory);
    void RegisterAnimationLength(const std::string& path, float seconds);
    void Unregister(const std::string& path);

    // An empty template, no clip or no length when nothing is registered under the path.
    Prefab LoadPrefab(const std::string& path) const;
    std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path) const;
    std::optional<float> AnimationLength(const std::string& path) const;
    bool Contains(const std::string& path) const;

    // Screens ask for this after they destroy what they built. Headless nothing is loaded that
    // could be freed, so it only counts the requests.
    void UnloadUnusedAssets() { ++_unloadUnusedAssetsRequests; }
    int unloadUnusedAssetsRequests() const { return _unloadUnusedAssetsRequests; }

private:
    std::map<std::string, Prefab> _prefabs;
    std::map<std::string, ClipFactory> _clips;
    std::map<std::string, float> _animationLengths;
    int _unloadUnusedAssetsRequests{0};
};

} // namespace engine
