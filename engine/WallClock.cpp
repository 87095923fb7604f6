/*
 * Reads the system clock and the local time zone, shifting between the Unix epoch and year-1
 * ticks.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

int64_t SystemWallClock::UtcNowTicks() const
{
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 ns, so one second adds 10,000,000.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

int64_t SystemWallClock::UtcOffsetSeconds(int64_t utcTicks) const
{
    std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

} // namespace engine
