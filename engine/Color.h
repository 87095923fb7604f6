/*
 * Two forms of a colour, floats for arithmetic and bytes for storage, with conversions both ways.
 * Float channels may leave 0 to 1 through blending or multiplying, and are limited only when
 * Color32::From turns them into bytes.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// RGBA colour of four floats, nominally 0 to 1.
struct Color {
    float r{0}, g{0}, b{0}, a{1};

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    // t clamped to 0..1.
    static constexpr Color Lerp(const Color& x, const Color& y, float t)
    {
        return LerpUnclamped(x, y, std::clamp(t, 0.0f, 1.0f));
    }
    // Overshooting eases (back, elastic) go past the ends.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Multiplies channel by channel, alpha included, so white leaves a colour as it is.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
};

// 8-bit colour, as held in text mesh vertex arrays.
struct Color32 {
    uint8_t r{0}, g{0}, b{0}, a{255};

    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The
    // clamp comes first, so -1 ends at 0 and 2 at 255.
    static constexpr uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
    static constexpr Color32 From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

} // namespace engine
