/*
 * Forwards integer formatting to Chinese, so the text is in Chinese numerals.
 */
#pragma once

#include "foundation/conversion/Chinese.h"

#include <cstdint>
#include <string>

namespace Conversion {

class Number {
public:
    static std::string IntToString(int64_t n) { return Chinese::IntToString(n); }
};

} // namespace Conversion
