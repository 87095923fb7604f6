/*
 * Walks the links out of one entry depth first, collects the entries where a road stops with its
 * condition holding, and keeps those of the highest priority. One set stops an entry from being
 * offered twice, and one map stops it from being routed through twice. The caller supplies the
 * condition check; ReadCondition only interprets a condition's text and is not called by the walk.
 */
#include "platform/dialogue/LinkRouter.h"

#include "platform/dialogue/Database.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/Trim.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace dialogue {

LinkRouter::Result LinkRouter::Route(Database& database, const DialogueEntry& from,
                                     const ConditionCheck& holds)
{
    struct Candidate {
        DialogueEntry* entry;
        ConditionPriority priority;
    };
    // An entry routed through is on the road until all its links have been followed.
    enum class Visit { OnRoad, Done };
    struct Frame {
        const DialogueEntry* entry;
        size_t nextLink;
    };

    Result result;
    std::vector<Candidate> found;
    std::unordered_set<const DialogueEntry*> offered;
    // Entries are told apart by address, so the starting entry must be the database's own record
    // for a link back to it to be recognised.
    std::unordered_map<const DialogueEntry*, Visit> routed{{&from, Visit::OnRoad}};
    // Depth first with the links in project order, as the candidates are offered; a stack of its
    // own so that a long chain of groups cannot exhaust the thread's.
    std::vector<Frame> road{{&from, 0}};
    while (!road.empty()) {
        Frame& frame = road.back();
        const DialogueEntry* entry = frame.entry;
        if (frame.nextLink == entry->outgoingLinks.size()) {
            routed[entry] = Visit::Done;
            road.pop_back();
            continue;
        }
        // The index advances before anything is pushed, since growing the stack may move the
        // frames and leave this reference dangling.
        const Link& link = entry->outgoingLinks[frame.nextLink++];
        DialogueEntry* dest = database.GetDialogueEntry(link);
        if (!dest) {
            result.missingLinks.push_back(link);
            continue;
        }
        // Asked for each link that finds its entry, so the check can see the same entry more than
        // once.
        const bool valid = holds(*dest);
        // A group whose condition fails is not followed for being a group; it too needs
        // Passthrough.
        const bool through =
            valid ? dest->isGroup : dest->falseConditionAction == FalseConditionAction::Passthrough;
        if (!through) {
            if (valid && offered.insert(dest).second)
                found.push_back({dest, dest->conditionPriority});
            continue;
        }
        auto [seen, first] = routed.try_emplace(dest, Visit::OnRoad);
        if (!first) {
            // Meeting an entry that is Done is no cycle: its destinations were collected the first
            // time, so the second road adds nothing.
            if (seen->second == Visit::OnRoad)
                result.cycles.push_back({entry, dest});
            continue;
        }
        road.push_back({dest, 0});
    }
    if (found.empty())
        return result;
    // There is at least one candidate here, so the result can be dereferenced. With Normal, High
    // and High, the last two are kept in the order found.
    auto top = std::max_element(found.begin(), found.end(), [](auto& a, auto& b) {
                   return a.priority < b.priority;
               })->priority;
    for (const Candidate& c : found)
        if (c.priority == top)
            result.destinations.push_back(c.entry);
    return result;
}

std::optional<bool> LinkRouter::ReadCondition(std::string_view conditions)
{
    std::string_view condition = Trim(conditions);
    // The match is exact after trimming, so "True" counts as neither and gives no value.
    if (condition.empty() || condition == "true")
        return true;
    if (condition == "false")
        return false;
    return std::nullopt;
}

} // namespace dialogue
