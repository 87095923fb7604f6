#pragma once

#include "platform/dialogue/FormattedText.h"

namespace dialogue {

struct DialogueEntry;

// One answer of a menu: the player entry it leads to and its button text.
struct Response {
    DialogueEntry* destinationEntry{nullptr};
    FormattedText formattedText;
    bool enabled{true};
};

} // namespace dialogue
