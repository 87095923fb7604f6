#pragma once

#include "platform/dialogue/Link.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace dialogue {

class Database;
struct DialogueEntry;

// Where an entry's links lead. Groups, and destinations whose condition fails but which pass
// through, are routed through to their own destinations; every other destination whose condition
// holds is a candidate, and the candidates of the highest condition priority are the answer, in
// link order. Free of the engine so that it can be fuzzed alone.
//
// Each entry is looked at once per routing, so routing takes time linear in the entries and links
// it reaches: an entry reached by two roads is offered once, and a link that leads back into the
// road being followed (a cycle of groups) leads nowhere and is reported.
class LinkRouter {
public:
    using ConditionCheck = std::function<bool(const DialogueEntry&)>;

    struct Cycle {
        const DialogueEntry* from{nullptr}; // the entry whose link closes the cycle
        const DialogueEntry* to{nullptr};   // the entry already on the road
    };
    struct Result {
        std::vector<DialogueEntry*> destinations;
        std::vector<Cycle> cycles;
        std::vector<Link> missingLinks; // links to entries the database does not hold
    };

    static Result Route(Database&, const DialogueEntry& from, const ConditionCheck& holds);

    // An entry's condition text: an empty one or "true" holds, "false" fails; none for any other
    // text, which is not evaluated (there is no script interpreter).
    static std::optional<bool> ReadCondition(std::string_view conditions);
};

} // namespace dialogue
