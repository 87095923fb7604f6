#pragma once

#include "platform/dialogue/ConditionPriority.h"

namespace dialogue {

// A link from one entry to another, possibly into another conversation (whose START it then
// usually reaches).
struct Link {
    int originConversationID{-1};
    int originDialogueID{-1};
    int destinationConversationID{-1};
    int destinationDialogueID{-1};
    bool isConnector{false};
    ConditionPriority priority{ConditionPriority::Normal};
};

} // namespace dialogue
