#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace platform {

// A number in the default text form: the shortest text that reads back as the same value
// ("12.5", "0.9", "75"), with a point for decimals.
inline std::string DefaultNumberText(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string{buffer, result.ptr};
}

} // namespace platform
