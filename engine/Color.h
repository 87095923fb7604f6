#pragma once

#include <algorithm>

namespace engine {

// An RGBA colour, each part nominally 0..1.
struct Color {
    float r{0}, g{0}, b{0}, a{1};

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr bool operator==(const Color&) const = default;

    // t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t)
    {
        return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
    }
    // Overshooting eases (back, elastic) go past the ends.
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t)
    {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

} // namespace engine
