#include "platform/dialogue/Database.h"
#include "platform/dialogue/LinkRouter.h"
#include "platform/dialogue/ProjectReader.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Entries entered per input, over all its conversations: enough for any crafted project, and what
// keeps a loop of lines (which a real conversation may hold) from running for ever.
constexpr size_t kStepBudget = 20000;

// What the runtime enters after an entry, as it decides: the first non-player destination, else the
// player's only one, else every answer of the menu (each is tried); none at the end.
std::vector<dialogue::DialogueEntry*> Next(dialogue::Database& db, const dialogue::DialogueEntry& entry)
{
    auto holds = [](const dialogue::DialogueEntry& e) {
        return dialogue::LinkRouter::ReadCondition(e.conditionsString).value_or(true);
    };
    auto routing = dialogue::LinkRouter::Route(db, entry, holds);
    // A project that was read holds every entry its links name.
    if (!routing.missingLinks.empty())
        __builtin_trap();
    std::vector<dialogue::DialogueEntry*> players;
    dialogue::DialogueEntry* line = nullptr;
    std::unordered_set<const dialogue::DialogueEntry*> distinct;
    for (dialogue::DialogueEntry* d : routing.destinations) {
        if (d->isGroup || !holds(*d) || !distinct.insert(d).second ||
            db.GetDialogueEntry(d->conversationID, d->id) != d)
            __builtin_trap();
        const dialogue::Actor* actor = db.GetActor(d->ActorID());
        if (actor && actor->IsPlayer())
            players.push_back(d);
        else if (!line)
            line = d;
    }
    if (line)
        return {line};
    return players;
}

} // namespace

// Any bytes: the reader gives a project (empty with an error on bad input), and its conversion and
// look-ups stay inside the records they were built from. Every conversation of a project that was
// read is then run from its start through every answer of every menu to its ends, each entry once.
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
        for (dialogue::DialogueEntry& e : c.dialogueEntries) {
            (void)e.fields.LookupLocalized("Dialogue Text", "zh-CN");
            (void)e.LookupBool("Death State");
            for (const dialogue::Link& link : e.outgoingLinks)
                if (dialogue::DialogueEntry* d = master.GetDialogueEntry(link);
                    d && d->conversationID != link.destinationConversationID)
                    __builtin_trap();
        }
    }

    size_t steps = 0;
    for (dialogue::Conversation& c : master.conversations()) {
        dialogue::DialogueEntry* root = c.Root();
        if (!root)
            continue;
        std::unordered_set<const dialogue::DialogueEntry*> entered{root};
        std::deque<dialogue::DialogueEntry*> waiting{root};
        while (!waiting.empty()) {
            if (++steps > kStepBudget)
                return 0;
            dialogue::DialogueEntry* entry = waiting.front();
            waiting.pop_front();
            for (dialogue::DialogueEntry* next : Next(master, *entry))
                if (entered.insert(next).second)
                    waiting.push_back(next);
        }
    }
    return 0;
}
