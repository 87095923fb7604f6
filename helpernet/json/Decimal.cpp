#include "helpernet/json/Decimal.h"

#include <charconv>
#include <limits>

namespace ZarvoHelper::Net {

namespace {

// The largest 96-bit value. Magnitude itself has 128 bits, so multiplying an accepted value by ten
// and adding a digit cannot wrap before it is compared with this.
constexpr Decimal::Magnitude kMaxMagnitude = (Decimal::Magnitude{1} << 96) - 1;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

Decimal Decimal::FromInt64(int64_t value)
{
    Decimal d;
    d._negative = value < 0;
    // Negated as unsigned, because the lowest int64 has no positive counterpart in its own type;
    // it gives 2^63 here.
    d._magnitude = value < 0 ? Magnitude(uint64_t(0) - static_cast<uint64_t>(value)) : Magnitude(value);
    return d;
}

Decimal Decimal::FromUInt64(uint64_t value)
{
    Decimal d;
    d._magnitude = value;
    return d;
}

std::optional<Decimal> Decimal::Make(bool negative, Magnitude magnitude, int scale)
{
    if (magnitude > kMaxMagnitude || scale < 0 || scale > kMaxScale)
        return std::nullopt;
    Decimal d;
    d._negative = negative;
    d._magnitude = magnitude;
    d._scale = scale;
    return d;
}

std::optional<Decimal> Decimal::Parse(std::string_view text)
{
    size_t i = 0, n = text.size();
    while (i < n && IsSpace(text[i]))
        ++i;
    while (n > i && IsSpace(text[n - 1]))
        --n;
    bool negative = false, signSeen = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        signSeen = true;
        ++i;
    }
    // A trailing sign counts if there was no leading one, so "5-" is -5 but "-5-" fails on its
    // last character.
    if (!signSeen && n > i && (text[n - 1] == '-' || text[n - 1] == '+')) {
        negative = text[n - 1] == '-';
        --n;
    }
    Magnitude magnitude = 0;
    int scale = 0;
    bool point = false, digits = false, full = false, roundUp = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            int d = c - '0';
            if (full) {
                // Past the precision: integer digits overflow, fraction digits only round.
                if (!point)
                    return std::nullopt;
                continue;
            }
            Magnitude next = magnitude * 10 + Magnitude(d);
            if (next > kMaxMagnitude || (point && scale == kMaxScale)) {
                if (!point)
                    return std::nullopt;
                full = true;
                // Only the first digit that does not fit decides the rounding, and a half goes
                // away from zero. After 28 fraction digits, a 29th digit of 5 adds one to the
                // magnitude.
                roundUp = d >= 5;
                continue;
            }
            magnitude = next;
            if (point)
                ++scale;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c == ',' && !point && digits) {
            // A group separator between integer digits.
        } else {
            return std::nullopt;
        }
    }
    // Rejects text with no digit in it, such as "", "-" or ".".
    if (!digits)
        return std::nullopt;
    if (roundUp) {
        if (magnitude + 1 > kMaxMagnitude)
            return std::nullopt;
        ++magnitude;
    }
    return Make(negative, magnitude, scale);
}

std::string Decimal::ToString() const
{
    std::string digits;
    Magnitude m = _magnitude;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    // Pads with zeros until a digit stands before the point: magnitude 5 with scale 2 grows from
    // "5" to "005" and prints as "0.05".
    while (static_cast<int>(digits.size()) <= _scale)
        digits.insert(digits.begin(), '0');
    if (_scale > 0)
        digits.insert(digits.end() - _scale, '.');
    // Zero prints without a sign even if it was parsed from "-0".
    if (_negative && _magnitude != 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

double Decimal::ToDouble() const
{
    // Through the text: the standard reader rounds correctly (and ignores the locale), which a
    // scaled division would not.
    std::string text = ToString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<int64_t> Decimal::TruncateToInt64() const
{
    Magnitude m = _magnitude;
    for (int s = 0; s < _scale; ++s)
        m /= 10;
    if (_negative) {
        // The negative side reaches one further than the positive, to 2^63.
        if (m > Magnitude(uint64_t(std::numeric_limits<int64_t>::max()) + 1))
            return std::nullopt;
        return static_cast<int64_t>(uint64_t(0) - static_cast<uint64_t>(m));
    }
    if (m > Magnitude(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return static_cast<int64_t>(m);
}

std::optional<uint64_t> Decimal::TruncateToUInt64() const
{
    Magnitude m = _magnitude;
    for (int s = 0; s < _scale; ++s)
        m /= 10;
    // Tested before the sign, so -0.5 cuts to 0 and is accepted while -1 gives nullopt.
    if (m == 0)
        return uint64_t{0};
    if (_negative || m > Magnitude(std::numeric_limits<uint64_t>::max()))
        return std::nullopt;
    return static_cast<uint64_t>(m);
}

} // namespace ZarvoHelper::Net
