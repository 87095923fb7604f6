/*
 * Plays a recorded line on a 3D character as a body animation, an emotional expression and a face
 * layer that is raised while the line lasts. LoadResponse hands the entry to UpdateCharacter,
 * which picks the expression, lets PlayResponse start the animation and measure the line, and sets
 * a timer for that length. When the timer fires, FinishedResponse returns the character to idle.
 * The chosen expression and the current entry are kept between calls, because the end of the line
 * and the next line both need them.
 */
#include "roleplay/character/Character.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/BindMethod.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/character/AudioFileName.h"
#include "roleplay/character/EmotionLayer.h"

#include <algorithm>

namespace roleplay {

void Character::Awake()
{
    if (auto* look = _lookController.Get())
        if (engine::Camera* camera = engine::Camera::main())
            look->SetPlayerEyeCenter(camera->transform());
    // Keys are lower-case and matched exactly, so a cue spelled "Happy" finds no class and is used
    // as its own trigger.
    _emotionalCues = {{"very happy", _veryHappyClass},  {"happy", _happyClass},
                      {"interested", _interestedClass}, {"neutral", _neutralClass},
                      {"confused", _confusedClass},     {"irritated", _irritatedClass}};
}

engine::AudioSource* Character::CachedAudioSource()
{
    if (!_cachedAudioSource) {
        auto* source = GetComponent<engine::AudioSource>();
        if (!source)
            source = gameObject()->AddComponent<engine::AudioSource>();
        _cachedAudioSource = engine::Ref<engine::AudioSource>(source);
    }
    return _cachedAudioSource.Get();
}

float Character::LoadResponse(const dialogue::DialogueEntry& entry)
{
    return UpdateCharacter(entry);
}

void Character::LoadEntry(const dialogue::DialogueEntry& entry)
{
    engine::Animator* animator = _characterAnimator.Get();
    // The previous cue's trigger is reset first, so one the animator has not consumed yet cannot
    // fire along with the new cue.
    if (animator && _currentEntry) {
        const std::string previous = _currentEntry->LookupValue(_emotionalCueFied);
        if (!previous.empty())
            animator->ResetTrigger(previous);
    }
    const std::string cue = entry.LookupValue(_emotionalCueFied);
    if (animator && !cue.empty())
        animator->SetTrigger(cue);
    _currentEntry = entry;
}

float Character::UpdateCharacter(const dialogue::DialogueEntry& entry)
{
    const std::string audioFiles = entry.LookupValue(fields::kAudioFiles);
    // A line without a recording stops here: no trigger is set and the stored entry stays that of
    // the earlier line.
    if (HasNoRecording(audioFiles))
        return 0;
    const std::string name =
        CutAudioFileName(audioFiles, kAudioPrefixLength, kAudioSuffixLength).value_or("");
    const std::string cue = entry.LookupValue(_emotionalCueFied);
    // The index has to stay below the class's size, so this relies on Range leaving out its upper
    // bound. "neutral", for example, gives index 0, 1 or 2.
    if (auto found = _emotionalCues.find(cue); found != _emotionalCues.end() && !found->second.empty())
        _emotionCue = found->second[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(found->second.size())))];
    else
        _emotionCue = cue;

    LoadEntry(entry);
    // A cut that failed leaves no name: the line then has neither animation nor recording.
    const float seconds = name.empty() ? PlayResponse({}, {}) : PlayResponse(name, name);
    if (auto* animator = _characterAnimator.Get(); animator && !_emotionCue.empty())
        animator->SetTrigger(_emotionCue);
    // PlayResponse may have swapped the slot's clip, so the entry's own cue is reset and set once
    // more after it.
    LoadEntry(entry);
    // With neither animation nor recording there is nothing to time: the face layer and the gaze
    // stay as they were.
    if (seconds == 0)
        return 0;
    DisableEmotionLayer();
    if (auto* look = _lookController.Get())
        look->LookAtPlayer(-1, 0.075f);
    // The earlier line's timer is dropped, or it would end this line too soon.
    _endOfLine.Dispose();
    _endOfLine = engine::rx::Timer(seconds).Subscribe([self = engine::Ref<Character>(this), entry](int64_t) {
        if (auto* character = self.Get())
            character->FinishedResponse(entry);
    });
    _endOfLine.AddTo(this);
    return seconds;
}

float Character::PlayResponse(const std::string& animation, const std::string& audio)
{
    const auto* resources = engine::Resources::Current();
    const std::optional<float> animationLength = resources && !animation.empty()
                                                     ? resources->AnimationLength("Animations/" + animation)
                                                     : std::nullopt;
    // The recording is loaded here for its length; this method does not start it.
    auto clip = resources && !audio.empty() ? resources->LoadAudioClip("Audio/" + audio) : nullptr;
    engine::Animator* animator = _characterAnimator.Get();
    if (animator && animator->hasOverrideController() && animationLength) {
        // Swapping the slot's clip restarts the controller: every layer is put back where it was.
        struct Noted {
            int state;
            float time;
        };
        // The states must be noted before the slot is swapped. The normalized time lets each layer
        // resume at the same point of its state.
        std::vector<Noted> noted;
        for (int layer = 0; layer < animator->layerCount(); ++layer) {
            const auto info = animator->GetCurrentAnimatorStateInfo(layer);
            noted.push_back({info.fullPathHash, info.normalizedTime});
        }
        animator->SetOverrideSlot(kOverrideSlot, animation);
        animator->AdvanceTime(0);
        for (int layer = 0; layer < static_cast<int>(noted.size()); ++layer)
            animator->Play(noted[static_cast<size_t>(layer)].state, layer,
                           noted[static_cast<size_t>(layer)].time);
        animator->SetTrigger("playResponse");
    }
    float seconds = 0;
    if (animationLength) {
        seconds = *animationLength;
    } else if (animator) {
        animator->ResetTrigger("playResponse");
    }
    if (!clip)
        return seconds;
    if (animator)
        animator->SetTrigger("empty");
    // An animation of 2 s with a recording of 3.5 s makes a line of 3.5 s.
    return std::max(seconds, clip->length());
}

void Character::Skip()
{
    EnableEmotionLayer();
}

// The helper tweens to one minus the value passed, so 1 here brings the face layer down to 0, and
// the 0 in DisableEmotionLayer raises it to 1.
void Character::EnableEmotionLayer()
{
    emotion_layer::SetTalkingEyes(_characterAnimator.Get(), false);
    TweenEmotionWeight(1);
}

void Character::DisableEmotionLayer()
{
    emotion_layer::SetTalkingEyes(_characterAnimator.Get(), true);
    TweenEmotionWeight(0);
}

void Character::TweenEmotionWeight(float targetWeight)
{
    emotion_layer::TweenWeight(_characterAnimator.Get(), faceLayer, "face", gameObject(), targetWeight,
                               engine::tween::BindMethod(this, &Character::UpdateEmotion));
}

void Character::UpdateEmotion(float value)
{
    emotion_layer::SetWeight(_characterAnimator.Get(), faceLayer, value);
}

void Character::FinishedResponse(const dialogue::DialogueEntry&)
{
    if (auto* look = _lookController.Get())
        look->LookAroundIdly();
    // The expression picked for the line is triggered again, so the face keeps it after the
    // talking ends.
    if (auto* animator = _characterAnimator.Get(); animator && !_emotionCue.empty())
        animator->SetTrigger(_emotionCue);
    EnableEmotionLayer();
}

} // namespace roleplay
