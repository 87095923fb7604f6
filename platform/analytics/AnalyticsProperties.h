#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

// The properties of a custom event: texts and 32-bit integers by key.
using AnalyticsValue = std::variant<std::string, int32_t>;
using AnalyticsProperties = std::map<std::string, AnalyticsValue>;

} // namespace platform
