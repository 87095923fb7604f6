#pragma once

#include "platform/dialogue/Database.h"
#include "platform/dialogue/Project.h"

#include <memory>
#include <string>
#include <string_view>

namespace dialogue {

// The app's entry to conversation projects: reads a project from a text asset or a local file
// and converts it into a database. A missing or unreadable file, malformed XML, a missing root or
// a refused project (an id not a number, a link to no entry) logs one error and gives an empty
// project (whose database is empty); nothing throws.
class Importer {
public:
    static std::shared_ptr<const Project> ReadText(std::string_view xml);
    static std::shared_ptr<const Project> ReadFile(const std::string& path);
    static Database Convert(const Project&);
};

} // namespace dialogue
