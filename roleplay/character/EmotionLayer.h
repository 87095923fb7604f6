#pragma once

#include <functional>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace roleplay {

// The steps every character takes alike on the animator layer its emotions play on.
namespace emotion_layer {

inline constexpr float kTweenSeconds = 0.25f;

// The animator's "talkingEyes" flag: on while a line is spoken.
void SetTalkingEyes(engine::Animator* animator, bool talking);

// Tweens the layer's weight on `target`, linearly from where it is to 1 - `weightDest` over
// kTweenSeconds, handing each value to `update`. The layer `layerName` is looked up into `layer`
// the first time (while it is -1); nothing runs without the animator or the layer.
void TweenWeight(engine::Animator* animator, int& layer, const char* layerName, engine::GameObject* target,
                 float weightDest, std::function<void(const float&)> update);

// The layer's weight, where the animator has the layer.
void SetWeight(engine::Animator* animator, int layer, float value);

} // namespace emotion_layer
} // namespace roleplay
