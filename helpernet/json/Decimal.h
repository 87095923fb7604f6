#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZarvoHelper::Net {

// An exact base-10 number: a 96-bit magnitude, a sign and a scale of 0 to 28, so 1.50 stays 1.50.
class Decimal {
public:
    __extension__ using Magnitude = unsigned __int128;
    static constexpr int kMaxScale = 28;

    Decimal() = default;
    static Decimal FromInt64(int64_t value);
    static Decimal FromUInt64(uint64_t value);
    // Exactly these digits; nullopt when the magnitude passes 96 bits or the scale 28.
    static std::optional<Decimal> Make(bool negative, Magnitude magnitude, int scale);

    // Invariant conventions: white space around, one sign before or after, group separators ",",
    // at most one ".", no exponent, within range. Digits past the precision are rounded.
    static std::optional<Decimal> Parse(std::string_view text);

    // Plain text with the scale kept ("-1.50").
    std::string ToString() const;
    double ToDouble() const;
    float ToFloat() const { return static_cast<float>(ToDouble()); }
    // The integer part (cut toward zero) when it fits in [min, max].
    std::optional<int64_t> TruncateToInt64() const;
    std::optional<uint64_t> TruncateToUInt64() const;

    bool negative() const { return _negative; }
    Magnitude magnitude() const { return _magnitude; }
    int scale() const { return _scale; }

    // Same digits and scale (1.5 and 1.50 differ here, as their texts do).
    bool operator==(const Decimal&) const = default;

private:
    bool _negative{false};
    Magnitude _magnitude{0};
    int _scale{0};
};

} // namespace ZarvoHelper::Net
