/*
 * Looks entries up by scanning them in stored order, so the first match wins and a failed search
 * gives null.
 */
#include "platform/dialogue/Conversation.h"

namespace dialogue {

const DialogueEntry* Conversation::Root() const
{
    for (const DialogueEntry& e : dialogueEntries)
        if (e.isRoot)
            return &e;
    return Entry(0);
}

const DialogueEntry* Conversation::Entry(int entryId) const
{
    for (const DialogueEntry& e : dialogueEntries)
        if (e.id == entryId)
            return &e;
    return nullptr;
}

} // namespace dialogue
