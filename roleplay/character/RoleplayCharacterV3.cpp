/*
 * Turns a dialogue line's emotional cue into an animator trigger and a look at the player.
 * OnEnable finds the animator and look controller among the children, and the later calls work
 * through those references. LoadResponse is the entry point for a line: it resets the talking eyes
 * and the face layer's weight, stops running coroutines, then fires the cue. Weight changes go
 * through a tween that calls back into UpdateEmotion.
 */
#include "roleplay/character/RoleplayCharacterV3.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/BindMethod.h"
#include "foundation/SceneObjectExtensions.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/DialogueEntry.h"
#include "roleplay/character/EmotionLayer.h"

namespace roleplay {

void RoleplayCharacterV3::OnEnable()
{
    _characterAnimator = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
    _eyeAndHeadAnimator =
        engine::Ref<platform::EyeAndHeadAnimator>(GetComponentInChildren<platform::EyeAndHeadAnimator>(true));
    _lookController = engine::Ref<platform::LookTargetController>(
        GetComponentInChildren<platform::LookTargetController>(true));
    // The main camera is looked up just here, so if none exists at this moment the eye centre
    // stays unset until the component is enabled again.
    if (auto* look = _lookController.Get())
        if (engine::Camera* camera = engine::Camera::main())
            look->SetPlayerEyeCenter(camera->transform());
}

void RoleplayCharacterV3::Construct(const dialogue::Actor& actor, const std::string& layerName)
{
    SceneObjectExtensions::ChangeLayersRecursively(transform(), layerName);
    DisplayName = actor.DisplayName();
}

// Gives 0 with or without a cue, so the result doesn't tell the caller whether an emotion started.
// A line without one returns before the reset and leaves the previous emotion as it is.
float RoleplayCharacterV3::LoadResponse(const dialogue::DialogueEntry& entry)
{
    const std::string cue = entry.LookupValue(_emotionalCueField);
    if (cue.empty())
        return 0;
    EnableEmotionLayer();
    StopAllCoroutines();
    PlayEmotion(cue);
    return 0;
}

void RoleplayCharacterV3::PlayEmotion(const std::string& cue)
{
    engine::Debug::Log("Voxa emotion: " + cue);
    // The trigger is the cue as written: this character's animators name them so.
    if (engine::Animator* animator = _characterAnimator.Get())
        animator->SetTrigger(cue);
    if (auto* look = _lookController.Get())
        look->LookAtPlayer(-1, 0.075f);
}

float RoleplayCharacterV3::CalculateEmotionDuration(const std::string&, bool)
{
    engine::Debug::LogError(std::string{kTAG} + ": CalculateEmotionDuration is not implemented", this);
    return 0;
}

void RoleplayCharacterV3::Skip()
{
    engine::Debug::LogError(std::string{kTAG} + ": Skip is not implemented", this);
}

// The same reset LoadResponse does before a new cue, with no trigger after it; LoadResponse
// repeats these steps itself, so keep the two alike.
void RoleplayCharacterV3::SkipPreviousAnimation()
{
    EnableEmotionLayer();
    StopAllCoroutines();
}

void RoleplayCharacterV3::EnableEmotionLayer()
{
    emotion_layer::SetTalkingEyes(_characterAnimator.Get(), false);
    TweenEmotionWeight(0);
}

void RoleplayCharacterV3::TweenEmotionWeight(float weightDest)
{
    emotion_layer::TweenWeight(_characterAnimator.Get(), faceLayer, "emotion", gameObject(), weightDest,
                               engine::tween::BindMethod(this, &RoleplayCharacterV3::UpdateEmotion));
}

// Reads faceLayer at each tween step, so changing it midway sends the remaining steps to the new
// layer.
void RoleplayCharacterV3::UpdateEmotion(float value)
{
    emotion_layer::SetWeight(_characterAnimator.Get(), faceLayer, value);
}

} // namespace roleplay
