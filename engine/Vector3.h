/*
 * Three floats with component-wise arithmetic and the usual vector products, used as a plain
 * value; lengths and distances both rest on Dot.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector3 {
    float x{0}, y{0}, z{0};

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;

    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b)
    {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr float Dot(const Vector3& a, const Vector3& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them flips the sign.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // t is not clamped, so values outside 0 to 1 go past the ends.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    float magnitude() const { return std::sqrt(Dot(*this, *this)); }
    Vector3 normalized() const
    {
        // A length of 1e-5 or less gives zero rather than a division by almost nothing; (3, 0, 4)
        // has length 5 and gives (0.6, 0, 0.8).
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
};

inline constexpr Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}

} // namespace engine
