#pragma once

#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/FieldList.h"

#include <string>
#include <vector>

namespace dialogue {

// A conversation: its fields ("Title", "Actor", "Conversant", "Description") and its entries in
// project order.
struct Conversation {
    int id{-1};
    FieldList fields;
    std::vector<DialogueEntry> dialogueEntries;

    std::string Title() const { return fields.LookupValue("Title"); }
    int ActorID() const { return fields.LookupInt("Actor"); }
    int ConversantID() const { return fields.LookupInt("Conversant"); }
    // The entry flagged as root, else the one with id 0; none in an empty conversation.
    const DialogueEntry* Root() const;
    DialogueEntry* Root()
    {
        return const_cast<DialogueEntry*>(static_cast<const Conversation*>(this)->Root());
    }
    const DialogueEntry* Entry(int entryId) const;
};

} // namespace dialogue
