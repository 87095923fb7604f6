/*
 * Drives the animator layer that carries a character's emotions, each step doing nothing when the
 * animator or the layer is absent.
 */
#include "roleplay/character/EmotionLayer.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/tween/Tween.h"

namespace roleplay::emotion_layer {

void SetTalkingEyes(engine::Animator* animator, bool talking)
{
    if (animator)
        animator->SetBool("talkingEyes", talking);
}

void TweenWeight(engine::Animator* animator, int& layer, const char* layerName, engine::GameObject* target,
                 float weightDest, std::function<void(const float&)> update)
{
    if (!animator)
        return;
    // The index is written back to the caller's variable, so later calls skip the lookup. While it
    // is still -1, the next call looks again.
    if (layer == -1)
        layer = animator->GetLayerIndex(layerName);
    if (layer < 0)
        return;
    // The target is inverted: a `weightDest` of 0.25 ends at a layer weight of 0.75.
    engine::tween::Tween::Value<float>(target, animator->GetLayerWeight(layer), 1 - weightDest,
                                       {kTweenSeconds, 0, engine::tween::EaseType::Linear},
                                       std::move(update));
}

void SetWeight(engine::Animator* animator, int layer, float value)
{
    if (animator && layer >= 0)
        animator->SetLayerWeight(layer, value);
}

} // namespace roleplay::emotion_layer
