#pragma once

#include <string>

namespace dialogue {

// A line's text as shown; screens may rewrite it before it is shown.
struct FormattedText {
    std::string text;
};

} // namespace dialogue
