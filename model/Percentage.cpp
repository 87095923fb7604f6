/*
 * Divides two 64-bit counts into a float share or a whole percent. The percent is worked out in
 * integers while part times 100 fits, and in double beyond that, where RoundHalfToEven finishes
 * it. Both ways clamp to the int32_t range.
 */
#include "model/Percentage.h"

#include <cmath>
#include <limits>

float Percentage::Share(int64_t part, int64_t whole)
{
    if (whole <= 0)
        return 0;
    return static_cast<float>(static_cast<double>(part) / static_cast<double>(whole));
}

int32_t Percentage::Of(int64_t part, int64_t whole)
{
    if (whole <= 0)
        return 0;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 100;
    if (part > limit || part < -limit)
        return RoundHalfToEven(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
    // Exact in integers, so 1 of 8 (12.5) gives 12 and 3 of 8 (37.5) gives 38.
    int64_t scaled = part * 100;
    int64_t quotient = scaled / whole;
    int64_t remainder = scaled % whole;
    // Division truncates toward zero, so a negative part is moved to the floor to bring the
    // remainder into 0..whole-1. For -1 of 8, -12 remainder -4 becomes -13 remainder 4: a tie, and
    // odd -13 goes up to -12.
    if (remainder < 0) {
        remainder += whole;
        quotient -= 1;
    }
    // Doubling the remainder instead could overflow for a large whole.
    bool above = remainder > whole - remainder;
    bool tie = remainder == whole - remainder;
    if (above || (tie && quotient % 2 != 0))
        quotient += 1;
    if (quotient > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (quotient < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(quotient);
}

int32_t Percentage::RoundHalfToEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    // The default rounding mode rounds to nearest, ties to even.
    return static_cast<int32_t>(std::nearbyint(value));
}
