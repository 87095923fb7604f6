#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar instant in ticks (100 ns since 0001-01-01 00:00:00) and what clock it was read from.
struct DateTime {
    int64_t ticks{0};
    DateTimeKind kind{DateTimeKind::Unspecified};

    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    // Proleptic Gregorian date; nullopt for a date or time outside the calendar.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    // "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.fffffff]]" with an optional "Z" (UTC) or "+hh:mm" /
    // "-hh:mm" (converted to UTC). A blank may stand for the 'T'.
    static std::optional<DateTime> ParseIso(std::string_view text);
    // The date and time forms the en-US culture reads: ParseIso's, "M/d/yyyy h:mm[:ss] tt",
    // "M/d/yyyy H:mm[:ss]" and "MMMM d, yyyy h:mm[:ss] tt" (month names and "AM"/"PM" in any
    // case), with blanks around the whole ignored. Nothing else is guessed at.
    static std::optional<DateTime> ParseEnUs(std::string_view text);
    // "yyyy-MM-ddTHH:mm:ss", then up to seven fraction digits without trailing zeros, then "Z" for UTC.
    std::string ToIsoString() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks / (3600 * TicksPerSecond) % 24); }
    int Minute() const { return static_cast<int>(ticks / (60 * TicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    // Sunday 0 .. Saturday 6.
    int DayOfWeek() const { return static_cast<int>((ticks / TicksPerDay + 1) % 7); }

    bool operator==(const DateTime&) const = default;
};

} // namespace platform
