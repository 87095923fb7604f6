#pragma once

#include <cstdint>

namespace engine {

// Static face over the current engine's frame time.
class Time {
public:
    static float deltaTime();         // scaled frame step, seconds
    static float unscaledDeltaTime(); // real frame step, seconds
    static float time();              // scaled seconds since start, at the start of the frame
    static float unscaledTime();
    static double timeAsDouble();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float);
    static int64_t frameCount();

    // Wall clock, in ticks (100 ns since 0001-01-01).
    static int64_t UtcNowTicks();
    static int64_t LocalNowTicks();
    static int64_t UtcOffsetSeconds();
};

} // namespace engine
