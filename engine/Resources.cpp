/*
 * Keeps three separate tables keyed by path: prefabs, audio clip factories and animation lengths.
 * Registering a path again replaces its entry in that table, and loading an unknown path gives an
 * empty result rather than an error.
 */
#include "engine/Resources.h"

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace engine {

Resources* Resources::Current()
{
    Engine* e = Engine::Current();
    return e ? &e->Extension<Resources>() : nullptr;
}

void Resources::RegisterPrefab(const std::string& path, Prefab prefab)
{
    _prefabs[path] = std::move(prefab);
}

void Resources::RegisterAudioClip(const std::string& path, std::shared_ptr<AudioClip> clip)
{
    // A fixed clip is stored as a factory that hands out the same shared pointer, so each load
    // shares one clip and loading has a single path.
    RegisterAudioClipFactory(path, [clip = std::move(clip)] { return clip; });
}

void Resources::RegisterAudioClipFactory(const std::string& path, ClipFactory factory)
{
    _clips[path] = std::move(factory);
}

void Resources::RegisterAnimationLength(const std::string& path, float seconds)
{
    _animationLengths[path] = seconds;
}

void Resources::Unregister(const std::string& path)
{
    // One path may be in several tables, so it is removed from all three.
    _prefabs.erase(path);
    _clips.erase(path);
    _animationLengths.erase(path);
}

Prefab Resources::LoadPrefab(const std::string& path) const
{
    auto it = _prefabs.find(path);
    return it == _prefabs.end() ? Prefab{} : it->second;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(const std::string& path) const
{
    auto it = _clips.find(path);
    // An empty factory is treated as no clip, since calling it would throw.
    return it == _clips.end() || !it->second ? nullptr : it->second();
}

std::optional<float> Resources::AnimationLength(const std::string& path) const
{
    auto it = _animationLengths.find(path);
    if (it == _animationLengths.end())
        return std::nullopt;
    return it->second;
}

bool Resources::Contains(const std::string& path) const
{
    return _prefabs.contains(path) || _clips.contains(path) || _animationLengths.contains(path);
}

} // namespace engine
