/*
 * Converts between calendar parts, text and a single count of ticks since 0001-01-01. FromParts
 * checks the ranges and turns the date into whole days with DaysFromCivil. Year, Month, Day and
 * ToString go back through CivilFromDays. Parse trims spaces, reads digits and separators with a
 * Scanner, picks the form by the separator after the first number, and leaves the range checks to
 * FromParts.
 */
#include "helpernet/json/DateTime.h"

#include <cstdio>

namespace ZarvoHelper::Net {

namespace {

constexpr int64_t kTicksPerDay = 86'400 * DateTime::kTicksPerSecond;

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    // The table holds February at 28 days; leap years are handled before it is read. The month
    // must be 1 to 12.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 0001-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d)
{
    int64_t yy = y - 1;
    // Days of the full years before y, with one more for each leap year among them. For
    // 2024-03-01, yy is 2023: 738395 + 505 - 20 + 5 = 738885; January and February add 60, and the
    // day adds 0, giving 738945.
    int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400;
    for (int i = 1; i < m; ++i)
        days += DaysInMonth(y, i);
    return days + d - 1;
}

// The inverse of DaysFromCivil, for a day count of zero or more.
void CivilFromDays(int64_t days, int& y, int& m, int& d)
{
    // 400-year cycles of 146097 days, then centuries, four-year blocks and years.
    int64_t n400 = days / 146097;
    days %= 146097;
    // The last day of a 400-year cycle would land in a fifth century. Day 146096 gives 146096 /
    // 36524 = 4, which is put back to 3 and leaves 36524 days; the same cap on n1 below then leads
    // to 31 December of year 400.
    int64_t n100 = days / 36524;
    if (n100 == 4)
        n100 = 3;
    days -= n100 * 36524;
    int64_t n4 = days / 1461;
    days %= 1461;
    int64_t n1 = days / 365;
    if (n1 == 4)
        n1 = 3;
    days -= n1 * 365;
    y = int(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    m = 1;
    while (days >= DaysInMonth(y, m)) {
        days -= DaysInMonth(y, m);
        ++m;
    }
    d = int(days) + 1;
}

struct Scanner {
    std::string_view text;
    size_t i{0};
    // Reads up to maxDigits digits and reports whether there were at least minDigits. Digits read
    // stay consumed even on failure, so callers give up rather than try another form.
    bool Number(int minDigits, int maxDigits, int& out)
    {
        size_t start = i;
        out = 0;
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
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay +
                    int64_t(hour * 3600 + minute * 60 + second) * kTicksPerSecond);
}

int DateTime::Year() const
{
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return y;
}

int DateTime::Month() const
{
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return m;
}

int DateTime::Day() const
{
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return d;
}

std::string DateTime::ToString() const
{
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    int h = Hour();
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells them apart.
    int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d %s", m, d, y, h12, Minute(), Second(),
                  h < 12 ? "AM" : "PM");
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Made after the trimming, so its positions also fit the trimmed text used below.
    Scanner s{text};
    int a = 0, b = 0, c = 0, h = 0, mi = 0, se = 0;
    if (!s.Number(1, 4, a))
        return std::nullopt;
    if (s.Take('-')) {
        // ISO 8601.
        if (!s.Number(2, 2, b) || !s.Take('-') || !s.Number(2, 2, c))
            return std::nullopt;
        int64_t fraction = 0;
        if (s.Take('T') || s.Take(' ')) {
            if (!s.Number(2, 2, h) || !s.Take(':') || !s.Number(2, 2, mi) || !s.Take(':') || !s.Number(2, 2, se))
                return std::nullopt;
            if (s.Take('.')) {
                int digits = 0;
                while (!s.AtEnd() && s.text[s.i] >= '0' && s.text[s.i] <= '9') {
                    // Seven digits make whole ticks; further digits are skipped without rounding.
                    // For ".5" the value 5 is padded with six zeros to 5000000 ticks, half a
                    // second.
                    if (digits < 7) {
                        fraction = fraction * 10 + (s.text[s.i] - '0');
                        ++digits;
                    }
                    ++s.i;
                }
                for (; digits < 7; ++digits)
                    fraction *= 10;
            }
        }
        s.Take('Z');
        if (!s.AtEnd())
            return std::nullopt;
        auto dt = FromParts(a, b, c, h, mi, se);
        if (!dt)
            return std::nullopt;
        // The fraction stays below one second, so adding it cannot disturb the parts already
        // checked.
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
            // 12 AM becomes 0 and 12 PM becomes 12, while 1 PM becomes 13. Without the marker the
            // hour is taken on the 24-hour clock.
            h = h % 12 + (rest == "PM" ? 12 : 0);
            s.i = text.size();
        }
    }
    if (!s.AtEnd())
        return std::nullopt;
    return FromParts(c, a, b, h, mi, se);
}

} // namespace ZarvoHelper::Net
