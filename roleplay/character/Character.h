#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/rx/Subscription.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/eyehead/EyeAndHeadAnimator.h"
#include "platform/eyehead/LookTargetController.h"
#include "roleplay/face/FaceFXControllerScript_Base.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace roleplay {

// A 3D character that plays each recorded line's body animation through its animator's
// "blankResponse" slot, and for the line's emotional cue picks one varied expression of the cue's
// class (or uses the cue itself). The line's length is the longer of its animation and recording;
// the face layer is up while it plays and down again after.
class Character : public engine::Component {
public:
    static constexpr const char* kTAG = "Character";
    static constexpr const char* _emotionalCueFied = "Emotional Cue";
    static constexpr const char* kOverrideSlot = "blankResponse";
    static constexpr size_t kAudioPrefixLength = 7;
    static constexpr size_t kAudioSuffixLength = 5;

    // Unused records of blend-shape values, kept with the class.
    struct BlendShapeValue {
        BlendShapeValue(std::string n, float v) : name{std::move(n)}, value{v} {}
        std::string name;
        float value{0};
    };
    struct EmotionBlendShape {
        std::string key;
        std::vector<BlendShapeValue> blendShapeValues;
    };

    engine::Ref<FaceFXControllerScript_Base> _faceFXController;
    engine::Ref<engine::SkinnedMeshRenderer> _emotionRenderer;
    engine::Ref<engine::Animator> _characterAnimator;
    engine::Ref<platform::EyeAndHeadAnimator> _eyeAndHeadAnimator;
    engine::Ref<platform::LookTargetController> _lookController;
    int faceLayer{-1};

    float LoadResponse(const dialogue::DialogueEntry& entry);
    void LoadEntry(const dialogue::DialogueEntry& entry);
    void Skip();
    void EnableEmotionLayer();
    void DisableEmotionLayer();
    void TweenEmotionWeight(float targetWeight);
    void UpdateEmotion(float value);
    void FinishedResponse(const dialogue::DialogueEntry& entry);
    float UpdateCharacter(const dialogue::DialogueEntry& entry);
    // Seconds the line lasts: the animation's length or 0, and the recording's when longer.
    float PlayResponse(const std::string& animation, const std::string& audio);

    engine::AudioSource* CachedAudioSource();
    const std::string& EmotionCue() const { return _emotionCue; }
    const std::map<std::string, std::vector<std::string>>& EmotionalCues() const { return _emotionalCues; }

protected:
    void Awake() override;

private:
    std::optional<dialogue::DialogueEntry> _currentEntry;
    std::string _emotionCue;
    std::map<std::string, std::vector<std::string>> _emotionalCues;
    std::vector<std::string> _veryHappyClass{"ecstatic", "realSmile"};
    std::vector<std::string> _happyClass{"excited", "hopeful", "impressed", "smile"};
    std::vector<std::string> _interestedClass{"shocked", "surprised", "amused", "curious"};
    std::vector<std::string> _neutralClass{"blank", "relaxed", "soso"};
    std::vector<std::string> _confusedClass{"bored", "disappointed", "embarrassed", "puzzled", "skeptical"};
    std::vector<std::string> _irritatedClass{"frown", "frustrated", "sneering",
                                             "upset", "worried",    "arrogant"};
    engine::Ref<engine::AudioSource> _cachedAudioSource;
    engine::rx::Subscription _endOfLine;
};

} // namespace roleplay
