#pragma once

#include <cstdint>

namespace engine {

// The engine's random numbers. Seedable, so that tests and shuffles are reproducible.
class Random {
public:
    static void InitState(uint32_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, max].
    static float Range(float min, float max);
    // A float in [0, 1).
    static float value();
};

} // namespace engine
