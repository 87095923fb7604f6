#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace roleplay {
class FaceFXControllerScript_Base;
}
namespace engine {
class Animator;
class Transform;
} // namespace engine

// A test character's face line and animator trigger, started by hand (the developer's commands).
class FaceMergeTest : public engine::Component {
public:
    engine::Ref<roleplay::FaceFXControllerScript_Base> faceFXBase;
    std::shared_ptr<engine::AudioClip> faceFXAudio;
    std::string faceFXAnimation;
    engine::Ref<engine::Animator> facewareAnimator;
    std::string facewareTrigger;
    engine::Ref<engine::Animator> eyeControl;
    engine::Ref<engine::Transform> player;

    // Each acts only while the component is running.
    void TriggerAnimator();
    void StartFaceFX();
    void TriggerBoth() {}
};
