#pragma once

#include <string>

namespace dialogue {

// One titled value of an actor, conversation or entry, as the project wrote it. The type
// ("Text", "Boolean", "Number", "Files", "Actor", "Localization", ...) is kept but never needed to
// read the value: every value is text.
struct Field {
    std::string title;
    std::string value;
    std::string type;
};

} // namespace dialogue
