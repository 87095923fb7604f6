#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/Animator.h"
#include "platform/eyehead/EyeAndHeadAnimator.h"
#include "platform/eyehead/LookTargetController.h"
#include "roleplay/character/ICharacter.h"

#include <string>

namespace dialogue {
struct Actor;
}

namespace roleplay {

// A 3D character that shows an emotion and looks at the trainee for each line, without speech or
// face animation. It cannot tell how long an emotion lasts nor skip a line: those calls log an
// error and give 0, so a screen that asks goes on at once.
class RoleplayCharacterV3 : public engine::Component, public ICharacter {
public:
    static constexpr const char* kTAG = "RoleplayCharacterV3";
    static constexpr const char* _emotionalCueField = "Emotional Cue";

    std::string DisplayName;
    int faceLayer{-1};

    void Construct(const dialogue::Actor& actor, const std::string& layerName);

    // ICharacter
    float LoadResponse(const dialogue::DialogueEntry& entry) override;
    float CalculateEmotionDuration(const std::string& emotionLayerName, bool immediately) override;
    void Skip() override;

    void SkipPreviousAnimation();
    void EnableEmotionLayer();
    // The emotion layer's weight, stepped by the tween.
    void UpdateEmotion(float value);

    engine::Animator* characterAnimator() const { return _characterAnimator.Get(); }
    platform::LookTargetController* lookController() const { return _lookController.Get(); }

protected:
    void OnEnable() override;

private:
    void PlayEmotion(const std::string& cue);
    void TweenEmotionWeight(float weightDest);

    engine::Ref<engine::Animator> _characterAnimator;
    engine::Ref<platform::EyeAndHeadAnimator> _eyeAndHeadAnimator;
    engine::Ref<platform::LookTargetController> _lookController;
};

} // namespace roleplay
