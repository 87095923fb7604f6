#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZarvoHelper::Net {

// A signed duration in ticks of 100 ns.
class TimeSpan {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    TimeSpan() = default;
    explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    int64_t Ticks() const { return _ticks; }
    // The constant form: [-][d.]hh:mm:ss[.fffffff].
    std::string ToString() const;
    // Reads the constant form (days and fraction optional, fewer fraction digits allowed).
    static std::optional<TimeSpan> Parse(std::string_view text);

    bool operator==(const TimeSpan&) const = default;

private:
    int64_t _ticks{0};
};

} // namespace ZarvoHelper::Net
