#pragma once

#include <cstdint>

// The one place where shares and percentages are computed, so that no screen divides by zero:
// nothing out of nothing is 0, and whole percentages round half to even.
class Percentage {
public:
    // part / whole as a share from 0 to 1 (for whole > 0); 0 when whole is 0 or less.
    static float Share(int64_t part, int64_t whole);
    // part out of whole in whole percent, rounded half to even; 0 when whole is 0 or less.
    static int32_t Of(int64_t part, int64_t whole);
    // A percentage already computed as a fraction of 100, rounded half to even; 0 for NaN.
    static int32_t RoundHalfToEven(double value);
};
