#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform::json {

// The text member of a JSON object, or "" when the value is not an object, the member is missing
// or is not text. For answers read by hand rather than bound to a record.
inline std::string TextMember(const nlohmann::json& object, std::string_view key)
{
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace platform::json
