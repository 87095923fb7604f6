#pragma once

#include "platform/culture/DateTime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

namespace platform {

// Culture-aware text and number rules for one culture name ("vi", "en-GB", "zh-CN"), from ICU.
class Culture {
public:
    // An unknown name falls back to ICU's root rules rather than failing. A bare language takes
    // its usual country.
    explicit Culture(std::string_view name);
    ~Culture();
    Culture(const Culture&) = delete;
    Culture& operator=(const Culture&) = delete;

    const std::string& name() const { return _name; }
    // "vi" for "vi-VN".
    std::string TwoLetterLanguageName() const;

    // Date texts (CultureTexts.cpp). Dates are calendar dates: no time zone is applied.
    // "Sunday" .. "Saturday" for Sunday 0 .. Saturday 6, in English whatever the culture.
    static std::string EnglishDayName(int dayOfWeek);
    // The full name of month 1..12 in this culture ("March", "marzo", "三月").
    std::string MonthName(int month) const;
    // The culture's long (full) date: "Tuesday, March 9, 2021" for en-US.
    std::string FormatLongDate(const DateTime& when) const;
    // The separator of the culture's short date ("/" for en-US, "." for de-DE).
    std::string DateSeparator() const;
    // "MM/dd/yyyy" with the culture's date separator.
    std::string FormatMonthDayYear(const DateTime& when) const;
    // A date in the order of the culture's short date (en-US month first: "3/4/2021" is 4 March),
    // with any of "/", "-", "." or the culture's separator between the numbers and an optional
    // "H:mm[:ss]" time after a blank, with the culture's AM/PM designator or an English one.
    // ISO texts are read too. Anything else is refused.
    std::optional<DateTime> ParseDate(std::string_view text) const;

    // <0, 0 or >0 by the culture's collation.
    int Compare(std::string_view a, std::string_view b) const;
    std::string ToUpper(std::string_view text) const;
    std::string ToLower(std::string_view text) const;

    // The amount in the culture's currency format without decimals; with `useSymbol` false the
    // currency symbol is left out (and the blanks around it trimmed).
    std::string FormatCurrency(int64_t amount, bool useSymbol) const;
    // The culture's AM designator ("AM", "SA" for "vi").
    std::string AmDesignator() const;
    std::string PmDesignator() const;
    // The date in the culture's short date pattern, with the full year ("12/27/2026" for en-US).
    std::string FormatShortDate(int year, int month, int day) const;

    // The instant in a custom pattern with the culture's names: "d", "dd", "ddd" (short day
    // name), "dddd" (day name), "M", "MM", "MMM", "MMMM", "yy", "yyyy", "h", "hh", "H", "HH",
    // "m", "mm", "s", "ss", "tt" (AM/PM designator); text in single or double quotes, a character
    // after a backslash and other letters are literal. Patterns of en-US texts:
    // "dddd, dd MMMM yyyy", "h:mm tt", "dddd, dd MMMM yyyy HH:mm:ss".
    std::string FormatDateTime(const DateTime& when, std::string_view pattern) const;

private:
    std::string _name;
    std::unique_ptr<icu::Locale> _locale;
};

} // namespace platform
