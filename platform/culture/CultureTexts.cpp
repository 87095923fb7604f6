/*
 * Turns calendar dates into a culture's texts and reads such texts back, with ICU supplying the
 * names and patterns. The separator and the field order both come from the culture's short date
 * pattern, so ParseDate and FormatMonthDayYear follow the same locale data. Nothing is cached: the
 * pattern is fetched from ICU whenever it is needed. ParseDate walks the text with a moving index
 * and leaves it to DateTime::FromParts to decide whether the numbers form a real date.
 */
#include "platform/culture/Culture.h"

#include <array>
#include <cctype>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

std::string Utf8Of(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string ShortDatePattern(const icu::Locale& locale)
{
    std::unique_ptr<icu::DateFormat> format{icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale)};
    // The cast also yields null when ICU returned no format at all, so the fixed pattern covers
    // both cases.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return "M/d/yy";
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return Utf8Of(pattern);
}

// 'y', 'M' and 'd' in the order the short date shows them.
std::string FieldOrder(const std::string& pattern)
{
    // A letter counts once, at its first place, so "dd.MM.yy" gives "dMy". Letters inside single
    // quotes are literal text and are skipped.
    std::string order;
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && (c == 'y' || c == 'M' || c == 'd') && order.find(c) == std::string::npos)
            order += c;
    }
    // ParseDate indexes three letters, so a pattern that lacks one of the fields must still give a
    // full order.
    return order.size() == 3 ? order : "Mdy";
}

std::string TwoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Reads up to maxDigits digits and moves `at` past them. One digit too many is a failure, not a
// split: "123" with two allowed stops after 12, sees the 3 and returns false. `at` has moved even
// then, so callers give up on failure.
bool ReadNumber(std::string_view text, size_t& at, int maxDigits, int& out)
{
    size_t start = at;
    out = 0;
    while (at < text.size() && at - start < static_cast<size_t>(maxDigits) &&
           std::isdigit(static_cast<unsigned char>(text[at])))
        out = out * 10 + (text[at++] - '0');
    return at > start && (at == text.size() || !std::isdigit(static_cast<unsigned char>(text[at])));
}

// Works byte by byte, so in the default C locale only ASCII letters fold and designators in other
// scripts must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// Takes the numbering of DateTime::DayOfWeek; an index outside it gives an empty string.
std::string Culture::EnglishDayName(int dayOfWeek)
{
    static constexpr std::array<const char*, 7> kNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
    return dayOfWeek >= 0 && dayOfWeek < 7 ? kNames[static_cast<size_t>(dayOfWeek)] : "";
}

std::string Culture::MonthName(int month) const
{
    if (month < 1 || month > 12)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols{*_locale, status};
    int32_t count = 0;
    // FORMAT asks for the form used inside a date, which in some languages differs from the
    // standalone name. The array belongs to `symbols`, so the name is copied out before that goes
    // away.
    const icu::UnicodeString* names =
        symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    if (U_FAILURE(status) || count < month)
        return {};
    return Utf8Of(names[month - 1]);
}

std::string Culture::FormatLongDate(const DateTime& when) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format{icu::DateFormat::createDateInstance(icu::DateFormat::kFull, *_locale)};
    icu::GregorianCalendar calendar{*icu::TimeZone::getGMT(), *_locale, status};
    if (!format || U_FAILURE(status))
        return {};
    // A new calendar holds the current time; clearing it leaves midnight of the date set next. ICU
    // counts months from 0, so March goes in as 2.
    calendar.clear();
    calendar.set(when.Year(), when.Month() - 1, when.Day());
    UDate date = calendar.getTime(status);
    if (U_FAILURE(status))
        return {};
    // The formatter must use the calendar's zone: in one west of GMT, midnight GMT would print as
    // the day before.
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString out;
    format->format(date, out);
    return Utf8Of(out);
}

// Collects what stands between the first field and the next, without blanks, and stops there: both
// "dd.MM.yy" and "d. M. yy" give ".". Text before the first field is ignored.
std::string Culture::DateSeparator() const
{
    const std::string pattern = ShortDatePattern(*_locale);
    bool quoted = false;
    bool seenField = false;
    std::string separator;
    for (char c : pattern) {
        if (c == '\'') {
            quoted = !quoted;
            continue;
        }
        const bool field = !quoted && std::isalpha(static_cast<unsigned char>(c));
        if (field && !separator.empty())
            return separator;
        if (field)
            seenField = true;
        else if (seenField && c != ' ')
            separator += c;
    }
    return separator.empty() ? "/" : separator;
}

std::string Culture::FormatMonthDayYear(const DateTime& when) const
{
    const std::string separator = DateSeparator();
    std::string year = std::to_string(when.Year());
    // The size test keeps the unsigned subtraction from wrapping. Year 987 becomes "0987".
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    return TwoDigits(when.Month()) + separator + TwoDigits(when.Day()) + separator + year;
}

std::optional<DateTime> Culture::ParseDate(std::string_view text) const
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // ISO goes first because its leading year would fail in a month-first or day-first order,
    // where "2021" is too long for a two-digit field.
    if (auto iso = DateTime::ParseIso(text); iso && text.size() >= 10 && text[4] == '-')
        return iso;

    const std::string order = FieldOrder(ShortDatePattern(*_locale));
    const std::string separator = DateSeparator();
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const bool isYear = order[static_cast<size_t>(i)] == 'y';
        const size_t start = at;
        // The year needs exactly four digits, so "3/4/21" is refused and no century has to be
        // guessed.
        if (!ReadNumber(text, at, isYear ? 4 : 2, parts[i]) || (isYear && at - start != 4))
            return std::nullopt;
        if (i == 2)
            break;
        // The culture's own separator is tried first, as it may be longer than one character.
        if (text.substr(at).starts_with(separator))
            at += separator.size();
        else if (at < text.size() && (text[at] == '/' || text[at] == '-' || text[at] == '.'))
            ++at;
        else
            return std::nullopt;
    }
    int year = 0, month = 0, day = 0;
    // The conditional picks the variable to assign to: order "dMy" with parts 9, 3, 2021 sets day
    // 9, month 3 and year 2021.
    for (size_t i = 0; i < 3; ++i)
        (order[i] == 'y' ? year : order[i] == 'M' ? month : day) = parts[i];

    int hour = 0, minute = 0, second = 0;
    if (at < text.size()) {
        if (text[at] != ' ')
            return std::nullopt;
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (!ReadNumber(text, at, 2, hour) || at >= text.size() || text[at++] != ':' ||
            !ReadNumber(text, at, 2, minute))
            return std::nullopt;
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!ReadNumber(text, at, 2, second))
                return std::nullopt;
        }
        if (at < text.size()) {
            if (text[at] != ' ')
                return std::nullopt;
            std::string_view designator = text.substr(at + 1);
            const bool am = EqualsIgnoringCase(designator, AmDesignator()) || EqualsIgnoringCase(designator, "AM");
            const bool pm = EqualsIgnoringCase(designator, PmDesignator()) || EqualsIgnoringCase(designator, "PM");
            if ((!am && !pm) || hour < 1 || hour > 12)
                return std::nullopt;
            // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12
            // and 3 PM is 15.
            hour = hour % 12 + (pm ? 12 : 0);
        }
    }
    // Month, day, minute and second, and the hour of a 24-hour time, have had no range check so
    // far; FromParts returns nullopt for a bad one.
    return DateTime::FromParts(year, month, day, hour, minute, second);
}

} // namespace platform
