#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZarvoHelper::Net {

// A calendar date and time in ticks of 100 ns since 0001-01-01 00:00:00 (no time zone).
class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    DateTime() = default;
    explicit DateTime(int64_t ticks) : _ticks(ticks) {}
    // Nullopt for a date that does not exist.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    static DateTime MinValue() { return DateTime(0); }

    int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(_ticks / (3600 * kTicksPerSecond) % 24); }
    int Minute() const { return int(_ticks / (60 * kTicksPerSecond) % 60); }
    int Second() const { return int(_ticks / kTicksPerSecond % 60); }

    // Invariant "MM/dd/yyyy hh:mm:ss tt".
    std::string ToString() const;
    // The form above (one-digit month, day and hour allowed, time optional) or ISO 8601
    // "yyyy-MM-dd[Thh:mm:ss[.fffffff]][Z]".
    static std::optional<DateTime> Parse(std::string_view text);

    bool operator==(const DateTime&) const = default;

private:
    int64_t _ticks{0};
};

} // namespace ZarvoHelper::Net
