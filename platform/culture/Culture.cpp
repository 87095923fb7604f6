/*
 * Formats text, money and dates by the rules of one ICU locale, chosen in the constructor and read
 * by the other methods. Text crosses into ICU as UTF-16 through FromUtf8 and comes back through
 * ToUtf8. FormatShortDate follows the locale's own pattern, while FormatDateTime walks a caller's
 * pattern and asks the locale only for day names, month names and the AM and PM texts. Where ICU
 * fails, several methods fall back on plain digits or English names.
 */
#include "platform/culture/Culture.h"

#include <algorithm>
#include <unicode/coll.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

icu::UnicodeString FromUtf8(std::string_view text)
{
    // ICU counts in int32_t, so the text must be shorter than 2 GiB; malformed UTF-8 becomes
    // U+FFFD, not an error.
    return icu::UnicodeString::fromUTF8(icu::StringPiece{text.data(), static_cast<int32_t>(text.size())});
}

std::string ToUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Drops the blanks ICU puts next to the symbol: plain, no-break (U+00A0), narrow no-break (U+202F).
std::string Trim(std::string text)
{
    static constexpr std::string_view blanks[] = {" ", "\xC2\xA0", "\xE2\x80\xAF"};
    // A pass takes at most one blank of each sort from each end, so passes repeat until one
    // changes nothing; this clears mixed runs too.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto blank : blanks) {
            if (text.starts_with(blank)) {
                text.erase(0, blank.size());
                changed = true;
            }
            if (text.ends_with(blank)) {
                text.erase(text.size() - blank.size());
                changed = true;
            }
        }
    }
    return text;
}

} // namespace

Culture::Culture(std::string_view name) : _name{name}
{
    UErrorCode status = U_ZERO_ERROR;
    auto locale =
        icu::Locale::forLanguageTag(icu::StringPiece{name.data(), static_cast<int32_t>(name.size())}, status);
    // An unusable tag ends in the root locale, whose empty language also skips the step below;
    // _name still holds the tag as given.
    if (U_FAILURE(status) || locale.isBogus())
        locale = icu::Locale::getRoot();
    // A bare language means its usual country ("vi" is Vietnam), so currency and dates are known.
    if (locale.getCountry()[0] == '\0' && locale.getLanguage()[0] != '\0') {
        UErrorCode likely = U_ZERO_ERROR;
        auto expanded = locale;
        expanded.addLikelySubtags(likely);
        if (U_SUCCESS(likely))
            locale = expanded;
    }
    _locale = std::make_unique<icu::Locale>(locale);
}

Culture::~Culture() = default;

std::string Culture::TwoLetterLanguageName() const
{
    // ICU gives three letters where a language has no two-letter code, such as "fil", and none for
    // the root locale.
    return _locale->getLanguage();
}

int Culture::Compare(std::string_view a, std::string_view b) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator{icu::Collator::createInstance(*_locale, status)};
    // Without a collator the order is that of the UTF-16 code units, where "Z" comes before "a".
    if (U_FAILURE(status))
        return FromUtf8(a).compare(FromUtf8(b));
    return collator->compare(FromUtf8(a), FromUtf8(b), status);
}

std::string Culture::ToUpper(std::string_view text) const
{
    // The locale matters and the length may change: a Turkish "i" becomes "İ", and "ß" becomes
    // "SS".
    return ToUtf8(FromUtf8(text).toUpper(*_locale));
}

std::string Culture::ToLower(std::string_view text) const
{
    return ToUtf8(FromUtf8(text).toLower(*_locale));
}

std::string Culture::FormatCurrency(int64_t amount, bool useSymbol) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format{icu::NumberFormat::createCurrencyInstance(*_locale, status)};
    if (U_FAILURE(status))
        return std::to_string(amount);
    // The amount counts whole units, not cents: 1999 in en-US reads "$1,999".
    format->setMinimumFractionDigits(0);
    format->setMaximumFractionDigits(0);
    if (!useSymbol) {
        auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
        if (decimal) {
            icu::DecimalFormatSymbols symbols{*decimal->getDecimalFormatSymbols()};
            // Emptying both symbols keeps the locale's grouping, but a blank beside the symbol
            // stays, as in vi-VN; Trim takes it off below.
            symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, u"");
            symbols.setSymbol(icu::DecimalFormatSymbols::kIntlCurrencySymbol, u"");
            decimal->setDecimalFormatSymbols(symbols);
        }
    }
    icu::UnicodeString out;
    format->format(static_cast<int64_t>(amount), out);
    auto text = ToUtf8(out);
    return useSymbol ? text : Trim(text);
}

std::string Culture::AmDesignator() const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols{*_locale, status};
    int32_t count = 0;
    const icu::UnicodeString* strings = symbols.getAmPmStrings(count);
    return U_SUCCESS(status) && count >= 1 ? ToUtf8(strings[0]) : "AM";
}

std::string Culture::PmDesignator() const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols{*_locale, status};
    int32_t count = 0;
    const icu::UnicodeString* strings = symbols.getAmPmStrings(count);
    return U_SUCCESS(status) && count >= 2 ? ToUtf8(strings[1]) : "PM";
}

std::string Culture::FormatShortDate(int year, int month, int day) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format{
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, *_locale)};
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    // createDateInstance reports failure with null, and the cast keeps it null. The plain text is
    // not padded: 2025-3-5.
    if (!simple)
        return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
    // Short patterns abbreviate the year to two digits; the date text shows it whole.
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    std::string p = ToUtf8(pattern);
    // "M/d/yy" becomes "M/d/y", which ICU prints with the full year, as 3/5/2025. A pattern with
    // "yyy" or more is left alone.
    if (p.find("yyy") == std::string::npos)
        if (size_t at = p.find("yy"); at != std::string::npos)
            p = p.substr(0, at) + 'y' + p.substr(at + 2);
    simple->applyPattern(FromUtf8(p));
    icu::GregorianCalendar calendar{*icu::TimeZone::getGMT(), *_locale, status};
    if (U_FAILURE(status))
        return {};
    // A new calendar holds the present moment; clearing it leaves midnight once the date is set.
    calendar.clear();
    // ICU months start at 0, so March goes in as 2. The calendar is lenient: 30 February rolls
    // over into March.
    calendar.set(year, month - 1, day);
    UDate when = calendar.getTime(status);
    if (U_FAILURE(status))
        return {};
    // The same zone as the calendar's; a zone west of GMT would print that midnight as the day
    // before.
    simple->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString out;
    simple->format(when, out);
    return ToUtf8(out);
}

namespace {

// Names by index from the culture's symbols, or the fallback when ICU has none.
std::string Name(const icu::UnicodeString* names, int32_t count, int32_t index, std::string_view fallback)
{
    if (names && index >= 0 && index < count && !names[index].isEmpty())
        return ToUtf8(names[index]);
    return std::string{fallback};
}

std::string Padded(int value, size_t width)
{
    std::string text = std::to_string(value);
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

} // namespace

std::string Culture::FormatDateTime(const DateTime& when, std::string_view pattern) const
{
    static constexpr std::string_view days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
    static constexpr std::string_view months[] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols{*_locale, status};
    bool haveSymbols = U_SUCCESS(status);
    int32_t count = 0;
    auto dayName = [&](bool abbreviated) {
        const icu::UnicodeString* names =
            haveSymbols ? (abbreviated ? symbols.getShortWeekdays(count) : symbols.getWeekdays(count))
                        : nullptr;
        // ICU counts weekdays from 1 (Sunday).
        std::string_view fallback = days[when.DayOfWeek()];
        return Name(names, count, when.DayOfWeek() + 1, abbreviated ? fallback.substr(0, 3) : fallback);
    };
    auto monthName = [&](bool abbreviated) {
        const icu::UnicodeString* names =
            haveSymbols ? (abbreviated ? symbols.getShortMonths(count) : symbols.getMonths(count)) : nullptr;
        // Month() must lie in 1 to 12, since this table is indexed before Name checks its range.
        std::string_view fallback = months[when.Month() - 1];
        return Name(names, count, when.Month() - 1, abbreviated ? fallback.substr(0, 3) : fallback);
    };
    // Hours 0 and 12 both read 12, and 13 reads 1.
    int hour12 = when.Hour() % 12 == 0 ? 12 : when.Hour() % 12;

    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'' || c == '"') {
            // Quoted text is copied as it stands, backslashes included; without a closing quote it
            // runs to the pattern's end.
            size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos)
                end = pattern.size();
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            // An escaped letter is copied as text, so \d gives "d"; a backslash at the very end
            // adds nothing.
            if (i + 1 < pattern.size())
                out += pattern[i + 1];
            i += 2;
            continue;
        }
        // The length of the run picks the form: for 5 March 2025 in English, "dddd, d MMM yyyy"
        // gives "Wednesday, 5 Mar 2025".
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
        case 'd':
            out += run == 1   ? std::to_string(when.Day())
                   : run == 2 ? Padded(when.Day(), 2)
                              : dayName(run == 3);
            break;
        case 'M':
            out += run == 1   ? std::to_string(when.Month())
                   : run == 2 ? Padded(when.Month(), 2)
                              : monthName(run == 3);
            break;
        case 'y':
            // The year 2005 gives "5" for y, "05" for yy, "2005" for yyyy and "02005" for yyyyy.
            out += run <= 2 ? Padded(when.Year() % 100, run) : Padded(when.Year(), run);
            break;
        case 'h':
            // Runs longer than two count as two, so hhh prints like hh.
            out += Padded(hour12, std::min<size_t>(run, 2));
            break;
        case 'H':
            out += Padded(when.Hour(), std::min<size_t>(run, 2));
            break;
        case 'm':
            out += Padded(when.Minute(), std::min<size_t>(run, 2));
            break;
        case 's':
            out += Padded(when.Second(), std::min<size_t>(run, 2));
            break;
        case 't': {
            std::string designator = when.Hour() < 12 ? AmDesignator() : PmDesignator();
            out += run == 1 ? designator.substr(0, 1) : designator;
            break;
        }
        default:
            // Separators such as ":" and "/" come out as written, not in the locale's own form,
            // and so does a letter without a case above.
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace platform
