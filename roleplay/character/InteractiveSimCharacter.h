#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "roleplay/character/CustomerEmotion.h"
#include "roleplay/character/ICharacter.h"

#include <string>
#include <vector>

namespace roleplay {

// A 2D customer: for each recorded line it shows one of the pictures of the line's emotional cue
// and gives the recording's length, without playing it.
class InteractiveSimCharacter : public engine::Component, public ICharacter {
public:
    static constexpr const char* kTAG = "InteractiveSimCharacter";
    // "[Audio/" before the clip name, ".wav]" after it.
    static constexpr size_t kAudioPrefixLength = 7;
    static constexpr size_t kAudioSuffixLength = 5;

    std::vector<CustomerEmotion> _customerEmotions;
    engine::Ref<engine::Image> _customerEmotion;

    // ICharacter
    float LoadResponse(const dialogue::DialogueEntry& entry) override;
    float CalculateEmotionDuration(const std::string& emotionLayerName, bool immediately) override;
    void Skip() override {}

    void LoadEntry(const dialogue::DialogueEntry&) {}
};

} // namespace roleplay
