#pragma once

#include <cstdint>

namespace engine {

// Ticks: 100 ns units since 0001-01-01 00:00:00.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// The device's wall clock. The real one reads the system; tests inject a fake.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t UtcNowTicks() const = 0;
    // The local zone's offset from UTC, in seconds, at the given UTC instant.
    virtual int64_t UtcOffsetSeconds(int64_t utcTicks) const = 0;
    // Called once per frame with the frame's unscaled time step.
    virtual void AdvanceFrame(double) {}

    int64_t LocalNowTicks() const
    {
        int64_t utc = UtcNowTicks();
        return utc + UtcOffsetSeconds(utc) * kTicksPerSecond;
    }
};

class SystemWallClock final : public WallClock {
public:
    int64_t UtcNowTicks() const override;
    int64_t UtcOffsetSeconds(int64_t utcTicks) const override;
};

// A settable clock that moves with the frames it is stepped through.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(int64_t utcTicks = kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond,
                           int64_t offsetSeconds = 0)
        : _utcTicks(utcTicks), _offsetSeconds(offsetSeconds)
    {}
    int64_t UtcNowTicks() const override { return _utcTicks; }
    int64_t UtcOffsetSeconds(int64_t) const override { return _offsetSeconds; }
    void AdvanceFrame(double seconds) override
    {
        _utcTicks += static_cast<int64_t>(seconds * kTicksPerSecond);
    }

    void SetUtcTicks(int64_t ticks) { _utcTicks = ticks; }
    void SetUtcOffsetSeconds(int64_t seconds) { _offsetSeconds = seconds; }

private:
    int64_t _utcTicks;
    int64_t _offsetSeconds;
};

} // namespace engine
