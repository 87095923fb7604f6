#pragma once

#include <string>

namespace dialogue {
struct DialogueEntry;
}

namespace roleplay {

// How the conversation screens drive a character.
class ICharacter {
public:
    virtual ~ICharacter() = default;
    // Reacts to the entry as the character's line; the seconds to wait before going on.
    virtual float LoadResponse(const dialogue::DialogueEntry& entry) = 0;
    // Seconds to wait before the character speaks.
    virtual float CalculateEmotionDuration(const std::string& emotionLayerName, bool immediately) = 0;
    virtual void Skip() = 0;
};

} // namespace roleplay
