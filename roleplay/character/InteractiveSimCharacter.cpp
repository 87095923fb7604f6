/*
 * Answers a dialogue entry for a 2D customer: it looks up the recording's length, swaps the
 * picture to suit the cue and hands the length back as the time to wait.
 */
#include "roleplay/character/InteractiveSimCharacter.h"

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "platform/dialogue/DialogueEntry.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/character/AudioFileName.h"

namespace roleplay {

float InteractiveSimCharacter::LoadResponse(const dialogue::DialogueEntry& entry)
{
    const std::string audioFiles = entry.LookupValue(fields::kAudioFiles);
    if (HasNoRecording(audioFiles))
        return 0;
    const std::string cue = entry.LookupValue(fields::kEmotionalCue);
    float seconds = 0;
    // "[Audio/hello.wav]" without its first 7 and last 5 characters is "hello". A missing clip
    // leaves the wait at 0, but the picture still changes.
    if (auto name = CutAudioFileName(audioFiles, kAudioPrefixLength, kAudioSuffixLength)) {
        const auto* resources = engine::Resources::Current();
        auto clip = resources ? resources->LoadAudioClip("Audio/" + *name) : nullptr;
        if (clip)
            seconds = clip->length();
        else
            engine::Debug::LogWarning(std::string{kTAG} + ": no audio \"Audio/" + *name + "\"", this);
    }
    // The loop has no break, so if two entries share the cue, the later one's picture stays.
    for (const auto& emotion : _customerEmotions) {
        if (emotion.emotion != cue || emotion.emotionImages.empty())
            continue;
        // Empty lists were skipped above, so there is at least one picture to pick.
        const int pick = engine::Random::Range(0, static_cast<int>(emotion.emotionImages.size()));
        if (auto* image = _customerEmotion.Get())
            image->SetSprite(emotion.emotionImages[static_cast<size_t>(pick)]);
    }
    return seconds;
}

float InteractiveSimCharacter::CalculateEmotionDuration(const std::string&, bool)
{
    engine::Debug::LogError(std::string{kTAG} + ": CalculateEmotionDuration is not implemented", this);
    return 0;
}

} // namespace roleplay
