#pragma once

#include "platform/culture/DateTime.h"

#include <memory>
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
