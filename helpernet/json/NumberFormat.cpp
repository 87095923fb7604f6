/*
 * Turns floating numbers into text and back without consulting the locale. Formatting tries a
 * short form and lengthens it when it does not read back to the same value. Parsing runs the text
 * through Clean, which checks the grammar and drops what std::from_chars does not take, and then
 * converts the result. Parse tries Decimal first and falls back on these readers, as float and
 * then as double.
 */
#include "helpernet/json/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ZarvoHelper::Net {

namespace {

template <class F> std::string FormatRoundTrip(F value, int shortDigits, int longDigits)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    auto write = [&](int digits) {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
        return std::string(buf, r.ptr);
    };
    // The double 0.1 fits 15 digits and stays "0.1", while 1.0/3 reads back differently and is
    // rewritten with 17 as 0.33333333333333331.
    std::string text = write(shortDigits);
    F back{};
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (back != value)
        text = write(longDigits);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Checks the floating grammar and writes the text as the standard reader takes it: no groups,
// no leading plus. Returns 0 for no number, 1 for digits, 2 for NaN, 3 for +inf, 4 for -inf.
int Clean(std::string_view text, std::string& out)
{
    size_t i = 0, n = text.size();
    while (i < n && IsSpace(text[i]))
        ++i;
    while (n > i && IsSpace(text[n - 1]))
        --n;
    std::string_view t = text.substr(i, n - i);
    if (t == "NaN")
        return 2;
    if (t == "Infinity" || t == "+Infinity")
        return 3;
    if (t == "-Infinity")
        return 4;
    size_t j = 0;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
        if (t[j] == '-')
            out += '-';
        ++j;
    }
    bool digits = false, point = false;
    // A comma is dropped only after a digit and before the point, and group sizes are not checked:
    // "1,234.5" and "12,34.5" both become 1234.5. A comma after the point ends the loop and the
    // text is refused.
    for (; j < t.size(); ++j) {
        char c = t[j];
        if (c >= '0' && c <= '9') {
            digits = true;
            out += c;
        } else if (c == ',' && !point && digits) {
        } else if (c == '.' && !point) {
            point = true;
            out += c;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
        out += 'e';
        ++j;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            out += t[j++];
        bool expDigits = false;
        for (; j < t.size() && t[j] >= '0' && t[j] <= '9'; ++j) {
            out += t[j];
            expDigits = true;
        }
        if (!expDigits)
            return 0;
    }
    // Anything left over, such as the x in "12x", makes the whole text no number.
    return j == t.size() ? 1 : 0;
}

template <class F> std::optional<F> ParseFloating(std::string_view text)
{
    std::string clean;
    switch (Clean(text, clean)) {
    case 0:
        return std::nullopt;
    case 2:
        return std::numeric_limits<F>::quiet_NaN();
    case 3:
        return std::numeric_limits<F>::infinity();
    case 4:
        return -std::numeric_limits<F>::infinity();
    default:
        break;
    }
    F value{};
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow reads as an infinity and underflow as zero, as the platform readers do.
        double wide = 0;
        // The double reading tells the two range errors of a float apart: 1e39 is above 1, so
        // infinity; 1e-60 is tiny, so zero. When the double is out of range too, wide stays 0 and
        // the exponent's sign decides: 1e400 is infinite, 1e-400 is zero.
        std::from_chars(clean.data(), clean.data() + clean.size(), wide);
        bool negative = clean.front() == '-';
        size_t e = clean.find('e');
        bool overflow = e == std::string::npos || clean[e + 1] != '-';
        if (std::isinf(wide) || (wide != 0 && std::fabs(wide) > 1) || (wide == 0 && overflow))
            value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        else
            value = negative ? -F(0) : F(0);
    } else if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string NumberFormat::FormatFloat(float value)
{
    return FormatRoundTrip(value, 7, 9);
}

std::string NumberFormat::FormatDouble(double value)
{
    return FormatRoundTrip(value, 15, 17);
}

std::optional<double> NumberFormat::ParseDouble(std::string_view text)
{
    return ParseFloating<double>(text);
}

std::optional<float> NumberFormat::ParseFloat(std::string_view text)
{
    return ParseFloating<float>(text);
}

std::optional<JsonValue> NumberFormat::Parse(std::string_view text)
{
    if (auto d = Decimal::Parse(text))
        return JsonValue(*d);
    auto f = ParseFloat(text);
    if (!f)
        return std::nullopt;
    // NaN passes this test and stays a float. A text too large for a float, such as 1e39, is read
    // again as a double; one that is infinite there too gives nullopt.
    if (!std::isinf(*f))
        return JsonValue(*f);
    auto d = ParseDouble(text);
    if (d && std::isfinite(*d))
        return JsonValue(*d);
    return std::nullopt;
}

} // namespace ZarvoHelper::Net
