#pragma once

#include "platform/dialogue/Project.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace dialogue {

// Reads Chat Mapper XML projects. Free of the engine so that it can be fuzzed alone; the
// importer logs what it reports.
//
// The structure followed is the format's usual export ("ChatMapperProject" > "Assets" > "Actors"
// and "Conversations" > "DialogEntries"); it is to be checked against a real project file from
// the content service. Parsing does no DTD processing and expands no entities beyond the
// predefined ones. A project is refused, with one line naming the entry, when an id of an actor,
// conversation, entry or link is not a number, two conversations share an id, or a link leads to an
// entry the project does not hold: no conversation of it could be trusted to play to its end.
class ProjectReader {
public:
    static constexpr size_t kMaxProjectBytes = 16 * 1024 * 1024;

    struct Result {
        std::shared_ptr<const Project> project; // never none: empty on failure
        std::string error;                      // empty on success
    };

    static Result FromText(std::string_view xml);
    // Parsed from the file's bytes held once.
    static Result FromFile(const std::string& path);
};

} // namespace dialogue
