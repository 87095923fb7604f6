#include "platform/dialogue/Database.h"
#include "platform/dialogue/ProjectReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes: the reader gives a project (empty with an error on bad input), and its conversion and
// look-ups stay inside the records they were built from.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = dialogue::ProjectReader::FromText(text);
    if (!result.project || (!result.error.empty() && !result.project->empty()))
        __builtin_trap();
    dialogue::Database db = dialogue::Database::FromProject(*result.project);
    dialogue::Database master;
    master.Merge(db);
    master.Merge(db);
    for (dialogue::Conversation& c : master.conversations()) {
        (void)master.GetConversation(c.Title());
        (void)c.Root();
        for (dialogue::DialogueEntry& e : c.dialogueEntries) {
            (void)e.fields.LookupLocalized("Dialogue Text", "zh-CN");
            (void)e.LookupBool("Death State");
            (void)master.GetActor(e.ActorID());
            for (const dialogue::Link& link : e.outgoingLinks)
                if (dialogue::DialogueEntry* d = master.GetDialogueEntry(link);
                    d && d->conversationID != link.destinationConversationID)
                    __builtin_trap();
        }
    }
    return 0;
}
