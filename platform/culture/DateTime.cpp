/*
 * Reads date texts into ticks and writes them back as ISO text. The small readers each take a
 * piece off the front of a string view and leave it untouched when they fail, so a parser is a
 * chain of them that stops at the first mismatch. The parsers pass their numbers to FromParts,
 * which does the range checks the readers skip. Ticks must not be negative, since the getters and
 * the writer split them by truncating division.
 */
#include "platform/culture/DateTime.h"

#include "platform/culture/Calendar.h"

#include <charconv>
#include <cstdio>

namespace platform {

namespace {

bool ReadDigits(std::string_view& s, size_t count, int& out)
{
    if (s.size() < count)
        return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    s.remove_prefix(count);
    return true;
}

bool Expect(std::string_view& s, char c)
{
    if (s.empty() || s.front() != c)
        return false;
    s.remove_prefix(1);
    return true;
}

// One or two digits.
bool ReadNumber(std::string_view& s, int& out)
{
    size_t count = 0;
    while (count < s.size() && count < 2 && s[count] >= '0' && s[count] <= '9')
        ++count;
    // A third digit refuses the number, so "123" is not split into 12 and 3.
    if (count == 0 || (count < s.size() && s[count] >= '0' && s[count] <= '9'))
        return false;
    return ReadDigits(s, count, out);
}

bool SkipBlanks(std::string_view& s)
{
    size_t count = 0;
    while (count < s.size() && (s[count] == ' ' || s[count] == '\t'))
        ++count;
    s.remove_prefix(count);
    return count > 0;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ReadWord(std::string_view& s, std::string_view word)
{
    if (s.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(s[i]) != Lower(word[i]))
            return false;
    s.remove_prefix(word.size());
    return true;
}

// "h:mm[:ss] tt" when twelveHour, else "H:mm[:ss]"; the whole rest of the text.
bool ReadTime(std::string_view s, bool twelveHour, int& hour, int& minute, int& second)
{
    second = 0;
    // Minutes and seconds above 59 pass here and are refused later by FromParts.
    if (!ReadNumber(s, hour) || !Expect(s, ':') || !ReadDigits(s, 2, minute))
        return false;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (!ReadDigits(s, 2, second))
            return false;
    }
    if (!twelveHour)
        return s.empty() && hour <= 23;
    // The designator needs a blank before it, so "3:04PM" is refused.
    if (!SkipBlanks(s) || hour < 1 || hour > 12)
        return false;
    bool pm = false;
    if (ReadWord(s, "PM"))
        pm = true;
    else if (!ReadWord(s, "AM"))
        return false;
    // 12 counts as 0 before the PM shift: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    hour = hour % 12 + (pm ? 12 : 0);
    return s.empty();
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// "M/d/yyyy" followed by a blank and a 12- or 24-hour time.
std::optional<DateTime> ParseNumericDate(std::string_view s)
{
    int month, day, year, hour, minute, second;
    if (!ReadNumber(s, month) || !Expect(s, '/') || !ReadNumber(s, day) || !Expect(s, '/') ||
        !ReadDigits(s, 4, year) || !SkipBlanks(s))
        return std::nullopt;
    // ReadTime takes its view by value, so the second try starts from the same text. "15:30" fails
    // the first for want of a designator and passes the second.
    if (!ReadTime(s, true, hour, minute, second) && !ReadTime(s, false, hour, minute, second))
        return std::nullopt;
    return DateTime::FromParts(year, month, day, hour, minute, second);
}

// "MMMM d, yyyy h:mm[:ss] tt".
std::optional<DateTime> ParseLongDate(std::string_view s)
{
    static constexpr std::string_view months[] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    int month = 0;
    for (int i = 0; i < 12 && month == 0; ++i)
        if (ReadWord(s, months[i]))
            month = i + 1;
    int day, year, hour, minute, second;
    if (month == 0 || !SkipBlanks(s) || !ReadNumber(s, day) || !Expect(s, ','))
        return std::nullopt;
    // The blank after the comma is optional, so the result is ignored.
    SkipBlanks(s);
    if (!ReadDigits(s, 4, year) || !SkipBlanks(s) || !ReadTime(s, true, hour, minute, second))
        return std::nullopt;
    return DateTime::FromParts(year, month, day, hour, minute, second);
}

} // namespace

std::optional<DateTime> DateTime::ParseEnUs(std::string_view text)
{
    text = Trimmed(text);
    // The forms cannot be confused: ISO starts with four digits and a dash, the numeric form with
    // at most two digits and a slash, the long form with a letter.
    if (auto iso = ParseIso(text))
        return iso;
    if (auto numeric = ParseNumericDate(text))
        return numeric;
    return ParseLongDate(text);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind)
{
    // DaysFromCivil does not check its parts, so this test must come first.
    if (!Calendar::ValidParts(year, month, day, hour, minute, second))
        return std::nullopt;
    int64_t days = Calendar::DaysFromCivil(year, month, day);
    return DateTime{days * TicksPerDay + ((hour * 60LL + minute) * 60 + second) * TicksPerSecond, kind};
}

std::optional<DateTime> DateTime::ParseIso(std::string_view s)
{
    int y, mo, d, h = 0, mi = 0, sec = 0;
    if (!ReadDigits(s, 4, y) || !Expect(s, '-') || !ReadDigits(s, 2, mo) || !Expect(s, '-') ||
        !ReadDigits(s, 2, d))
        return std::nullopt;
    int64_t fraction = 0;
    if (!s.empty() && (s.front() == 'T' || s.front() == ' ')) {
        s.remove_prefix(1);
        if (!ReadDigits(s, 2, h) || !Expect(s, ':') || !ReadDigits(s, 2, mi))
            return std::nullopt;
        if (!s.empty() && s.front() == ':') {
            s.remove_prefix(1);
            if (!ReadDigits(s, 2, sec))
                return std::nullopt;
            if (!s.empty() && s.front() == '.') {
                s.remove_prefix(1);
                // The first fraction digit is worth 1,000,000 ticks, so ".5" adds 5,000,000.
                // Digits past the seventh are dropped without rounding.
                int64_t scale = 1'000'000;
                size_t digits = 0;
                while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
                    if (digits++ < 7) {
                        fraction += (s.front() - '0') * scale;
                        scale /= 10;
                    }
                    s.remove_prefix(1);
                }
                if (digits == 0)
                    return std::nullopt;
            }
        }
    }
    auto result = FromParts(y, mo, d, h, mi, sec);
    if (!result)
        return std::nullopt;
    // The fraction is under one second, so even the last second of 9999 stays within MaxTicks.
    result->ticks += fraction;
    // Without a suffix the kind stays Unspecified. A suffix may also follow a bare date, as in
    // "2021-03-09Z".
    if (s.empty())
        return result;
    if (s == "Z") {
        result->kind = DateTimeKind::Utc;
        return result;
    }
    if (s.front() != '+' && s.front() != '-')
        return std::nullopt;
    int sign = s.front() == '-' ? -1 : 1;
    s.remove_prefix(1);
    int oh, om;
    if (!ReadDigits(s, 2, oh) || !Expect(s, ':') || !ReadDigits(s, 2, om) || !s.empty() || oh > 14 || om > 59)
        return std::nullopt;
    // A positive offset means the written time is ahead of UTC, so it is subtracted: 10:00+07:00
    // becomes 03:00 UTC.
    result->ticks -= sign * (oh * 60LL + om) * 60 * TicksPerSecond;
    result->kind = DateTimeKind::Utc;
    // The offset can push a date at either end out of range: 0001-01-01T00:00+01:00 would give
    // negative ticks.
    if (result->ticks < 0 || result->ticks > MaxTicks)
        return std::nullopt;
    return result;
}

int DateTime::Year() const
{
    return Calendar::CivilFromDays(ticks / TicksPerDay).year;
}

int DateTime::Month() const
{
    return Calendar::CivilFromDays(ticks / TicksPerDay).month;
}

int DateTime::Day() const
{
    return Calendar::CivilFromDays(ticks / TicksPerDay).day;
}

std::string DateTime::ToIsoString() const
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    std::string result{buffer};
    // The remainder is not zero, so the trimming loop stops at a digit before it reaches the
    // point.
    if (int64_t fraction = ticks % TicksPerSecond; fraction != 0) {
        // Padding to seven places keeps leading zeros: 50 ticks print as ".0000050" and trim to
        // ".000005".
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
        std::string digits{buffer};
        while (digits.back() == '0')
            digits.pop_back();
        result += digits;
    }
    // Local gets no suffix, so ParseIso reads such a text back as Unspecified.
    if (kind == DateTimeKind::Utc)
        result += 'Z';
    return result;
}

} // namespace platform
