#pragma once

#include <string>
#include <string_view>

namespace platform {

// The title of an HTML page, found by a plain scan rather than a pattern, so hostile pages cannot
// make it slow.
class HtmlTitle {
public:
    // The text between the first "<title ...>" (any case, any attributes) and the next
    // "</title>", leading white space removed; empty when there is none.
    static std::string Find(std::string_view html);
};

} // namespace platform
