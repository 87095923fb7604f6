#pragma once

#include "helpernet/json/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace ZarvoHelper::Net {

// Number texts under the invariant conventions ("." point, "," groups, "NaN", "Infinity"), so a
// value reads and writes the same on every device.
class NumberFormat {
public:
    // Round-trip forms: 7 (float) or 15 (double) significant digits when they read back to the
    // same value, else 9 or 17; exponent as E, sign, at least two digits.
    static std::string FormatFloat(float);
    static std::string FormatDouble(double);

    // The number rule of the reader: a decimal, else a finite (or NaN) float, else a finite double.
    static std::optional<JsonValue> Parse(std::string_view text);

    // The floating reading alone (sign, groups, point, exponent, or the symbols); nullopt when
    // the text is no floating number. Overflow gives an infinity.
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
};

} // namespace ZarvoHelper::Net
