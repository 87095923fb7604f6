/*
 * Turns the time between two moments into a phrase in the chosen language. The overloads feed one
 * another: the first supplies the current time, the second the engine's zone offset, and the last
 * measures the span in ticks, picks a unit and fills the count into that unit's text.
 */
#include "foundation/DateTimeHelper.h"

#include "engine/Time.h"
#include "foundation/LanguageFormatStrings.h"

#include <stdexcept>

using platform::DateTime;
using platform::DateTimeKind;

namespace {

// Replaces the first {0} only; a text without one comes back unchanged.
std::string Fill(const std::string& format, int64_t n)
{
    std::string result = format;
    if (auto at = result.find("{0}"); at != std::string::npos)
        result.replace(at, 3, std::to_string(n));
    return result;
}

// Any kind other than Utc is taken as local time: with an offset of 7200, 12:00 becomes 10:00.
int64_t ToUtc(const DateTime& time, int64_t offsetSeconds)
{
    return time.kind == DateTimeKind::Utc ? time.ticks
                                          : time.ticks - offsetSeconds * DateTime::TicksPerSecond;
}

} // namespace

std::string DateTimeHelper::TimeAgo(const DateTime& dateTime, TimeAgoLanguage language)
{
    // Taking now in the same kind as dateTime lets the two be subtracted directly, without the
    // offset.
    DateTime now = dateTime.kind == DateTimeKind::Utc
                       ? DateTime{engine::Time::UtcNowTicks(), DateTimeKind::Utc}
                       : DateTime{engine::Time::LocalNowTicks(), DateTimeKind::Local};
    return TimeAgo(dateTime, now, language);
}

std::string DateTimeHelper::TimeAgo(const DateTime& dateTime, const DateTime& relativeTo,
                                    TimeAgoLanguage language)
{
    return TimeAgo(dateTime, relativeTo, language, engine::Time::UtcOffsetSeconds());
}

std::string DateTimeHelper::TimeAgo(const DateTime& dateTime, const DateTime& relativeTo,
                                    TimeAgoLanguage language, int64_t utcOffsetSeconds)
{
    int64_t span = dateTime.kind == relativeTo.kind
                       ? relativeTo.ticks - dateTime.ticks
                       : ToUtc(relativeTo, utcOffsetSeconds) - ToUtc(dateTime, utcOffsetSeconds);
    const auto& texts = language == TimeAgoLanguage::VIETNAMESE ? LanguageFormatStrings::Vietnamese()
                                                                : LanguageFormatStrings::English();
    // Days are the whole count, while the others are remainders within the next larger unit: 90061
    // seconds gives d, h, m and s of 1 each.
    int64_t d = span / DateTime::TicksPerDay;
    int64_t h = span / (3600 * DateTime::TicksPerSecond) % 24;
    int64_t m = span / (60 * DateTime::TicksPerSecond) % 60;
    int64_t s = span / DateTime::TicksPerSecond % 60;
    if (d >= 365) {
        // Rounds up when more than 180 days are left over: 545 days gives 1, 546 gives 2.
        int64_t n = d / 365 + (d % 365 > 180 ? 1 : 0);
        return Fill(n == 1 ? texts.YearAgo : texts.YearsAgo, n);
    }
    if (d >= 30) {
        // Rounds up when more than 15 days are left over: 45 days gives 1, 46 gives 2.
        int64_t n = d / 30 + (d % 30 > 15 ? 1 : 0);
        return Fill(n == 1 ? texts.MonthAgo : texts.MonthsAgo, n);
    }
    if (d >= 1)
        return Fill(d == 1 ? texts.DayAgo : texts.DaysAgo, d);
    if (h > 0)
        return Fill(h == 1 ? texts.HourAgo : texts.HoursAgo, h);
    if (m > 0)
        return Fill(m == 1 ? texts.MinuteAgo : texts.MinutesAgo, m);
    if (s > 1)
        return Fill(texts.SecondsAgo, s);
    // Equal times end here and fill in 0 with the singular text.
    if (s >= 0)
        return Fill(texts.SecondAgo, s);
    throw std::invalid_argument{"The DateTime object does not have a supported value."};
}

std::string DateTimeHelper::GetCultureInfo(TimeAgoLanguage language)
{
    return language == TimeAgoLanguage::VIETNAMESE ? "vi" : "en-GB";
}

const DateTimeFormatStrings& DateTimeHelper::GetFormatString(std::string_view cultureName)
{
    // "vi" and "vi-VN" match but "vie" does not. The third character is read only when the size is
    // not 2, and after the prefix match it must then exist.
    bool vietnamese = cultureName.substr(0, 2) == "vi" && (cultureName.size() == 2 || cultureName[2] == '-');
    return vietnamese ? LanguageFormatStrings::Vietnamese() : LanguageFormatStrings::English();
}
