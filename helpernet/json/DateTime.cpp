/*
 * Converts between tick counts and calendar parts or text, leaving the calendar arithmetic to
 * platform::Calendar. Parse trims spaces, walks the text once with a Scanner and picks the format
 * by the separator after the first number. Both formats end in FromParts, which turns checked
 * parts into ticks, so text that is well formed but names an impossible date also gives nullopt.
 */
#include "helpernet/json/DateTime.h"

#include "platform/culture/Calendar.h"

#include <cstdio>

namespace ZarvoHelper::Net {

namespace {

constexpr int64_t kTicksPerDay = 86'400 * DateTime::kTicksPerSecond;

// A cursor over the text. A failed Take leaves the position alone, so optional parts can be
// probed; a failed Number may already have moved it, so callers give up then.
struct Scanner {
    std::string_view text;
    size_t i{0};
    bool Number(int minDigits, int maxDigits, int& out)
    {
        size_t start = i;
        out = 0;
        // Stopping at maxDigits keeps out from overflowing and leaves surplus digits for the next
        // check to refuse: in "2024-01-123" the day reads 12 and the 3 fails AtEnd.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && int(i - start) < maxDigits)
            out = out * 10 + (text[i++] - '0');
        return int(i - start) >= minDigits;
    }
    bool Take(char c)
    {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return i == text.size(); }
};

} // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second)
{
    if (!platform::Calendar::ValidParts(year, month, day, hour, minute, second))
        return std::nullopt;
    return DateTime(platform::Calendar::DaysFromCivil(year, month, day) * kTicksPerDay +
                    int64_t(hour * 3600 + minute * 60 + second) * kTicksPerSecond);
}

int DateTime::Year() const
{
    return platform::Calendar::CivilFromDays(_ticks / kTicksPerDay).year;
}

int DateTime::Month() const
{
    return platform::Calendar::CivilFromDays(_ticks / kTicksPerDay).month;
}

int DateTime::Day() const
{
    return platform::Calendar::CivilFromDays(_ticks / kTicksPerDay).day;
}

std::string DateTime::ToString() const
{
    const auto date = platform::Calendar::CivilFromDays(_ticks / kTicksPerDay);
    int h = Hour();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d %s", date.month, date.day, date.year, h12,
                  Minute(), Second(), h < 12 ? "AM" : "PM");
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    Scanner s{text};
    int a = 0, b = 0, c = 0, h = 0, mi = 0, se = 0;
    // Up to four digits, as this may be an ISO year or a month.
    if (!s.Number(1, 4, a))
        return std::nullopt;
    if (s.Take('-')) {
        // ISO 8601.
        if (!s.Number(2, 2, b) || !s.Take('-') || !s.Number(2, 2, c))
            return std::nullopt;
        int64_t fraction = 0;
        if (s.Take('T') || s.Take(' ')) {
            if (!s.Number(2, 2, h) || !s.Take(':') || !s.Number(2, 2, mi) || !s.Take(':') ||
                !s.Number(2, 2, se))
                return std::nullopt;
            if (s.Take('.')) {
                int digits = 0;
                while (!s.AtEnd() && s.text[s.i] >= '0' && s.text[s.i] <= '9') {
                    // Digits past the seventh are skipped, not rounded, as a tick is the seventh
                    // decimal place.
                    if (digits < 7) {
                        fraction = fraction * 10 + (s.text[s.i] - '0');
                        ++digits;
                    }
                    ++s.i;
                }
                // Scales short fractions to ticks: ".5" becomes 5000000, half a second.
                for (; digits < 7; ++digits)
                    fraction *= 10;
            }
        }
        // The Z is accepted but shifts nothing.
        s.Take('Z');
        if (!s.AtEnd())
            return std::nullopt;
        auto dt = FromParts(a, b, c, h, mi, se);
        if (!dt)
            return std::nullopt;
        return DateTime(dt->Ticks() + fraction);
    }
    // Month/day/year [h:mm:ss AM|PM].
    if (!s.Take('/') || !s.Number(1, 2, b) || !s.Take('/') || !s.Number(4, 4, c))
        return std::nullopt;
    if (s.Take(' ')) {
        if (!s.Number(1, 2, h) || !s.Take(':') || !s.Number(2, 2, mi) || !s.Take(':') || !s.Number(2, 2, se))
            return std::nullopt;
        if (s.Take(' ')) {
            std::string_view rest = text.substr(s.i);
            if (h < 1 || h > 12 || (rest != "AM" && rest != "PM"))
                return std::nullopt;
            // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Without a marker the hour is
            // taken as a 24-hour one.
            h = h % 12 + (rest == "PM" ? 12 : 0);
            s.i = text.size();
        }
    }
    if (!s.AtEnd())
        return std::nullopt;
    // Here a is the month, b the day and c the year.
    return FromParts(c, a, b, h, mi, se);
}

} // namespace ZarvoHelper::Net
