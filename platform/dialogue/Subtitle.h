#pragma once

#include "platform/dialogue/CharacterInfo.h"
#include "platform/dialogue/FormattedText.h"

#include <string>

namespace dialogue {

struct DialogueEntry;

// One shown line. The screen receiving it may rewrite the text and, until it is started, the
// sequence.
struct Subtitle {
    CharacterInfo speakerInfo;
    CharacterInfo listenerInfo;
    FormattedText formattedText;
    std::string sequence;
    DialogueEntry* dialogueEntry{nullptr};
};

} // namespace dialogue
