#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace platform::json {

// Parses JSON text into the tree that nlohmann::json::parse(text, nullptr, false) builds, with the
// same answer for every input: the same values of the same number kinds, the last of repeated
// keys, a leading byte-order mark skipped, and a discarded value for text that is not JSON
// (invalid UTF-8 and unpaired surrogates included). It reads runs of plain bytes at once instead
// of one character at a time, which halves the time of a large answer. Nesting costs heap, not
// stack.
class JsonParser {
public:
    static nlohmann::json Parse(std::string_view text);
};

} // namespace platform::json
