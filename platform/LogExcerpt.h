#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A text of outside input as one log line may show it: quoted, control characters as blanks, and
// cut after its first `shown` characters, so that no file can make the line long or break it.
inline std::string QuotedExcerpt(std::string_view text, size_t shown = 60)
{
    std::string out = "\"";
    for (char c : text.substr(0, shown))
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return out + (text.size() > shown ? "...\"" : "\"");
}

} // namespace platform
