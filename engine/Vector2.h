/*
 * A pair of floats with component-wise arithmetic, passed around as a plain value.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x{0}, y{0};

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    // Compares floats exactly, so values reached by different sums may be unequal in the last bit.
    constexpr bool operator==(const Vector2&) const = default;

    // t is not clamped: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

} // namespace engine
