#pragma once

#include "platform/dialogue/Response.h"
#include "platform/dialogue/Subtitle.h"

#include <vector>

namespace dialogue {

// The current step of a running conversation: the line and where it can lead.
struct ConversationState {
    Subtitle subtitle;
    std::vector<Response> npcResponses;
    std::vector<Response> pcResponses;
    // The next step is the player's single line, entered without a menu.
    bool hasPCAutoResponse{false};
};

} // namespace dialogue
