/*
 * Rotations as quaternions: products, turning a vector, and conversion to and from Euler angles in
 * degrees. The formulas expect unit length, which identity and Euler give, up to rounding.
 */
#pragma once

#include "engine/Vector3.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

struct Quaternion {
    float x{0}, y{0}, z{0}, w{1};

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // In a * b the right side turns the vector first.
    constexpr Quaternion operator*(const Quaternion& q) const
    {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    constexpr Vector3 operator*(const Vector3& v) const
    {
        // v' = q v q^-1, expanded.
        Vector3 u{x, y, z};
        // For 90 degrees about y, with y and w about 0.707, the vector (0, 0, 1) gives t = (1.414,
        // 0, 0) and the result (1, 0, 0).
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    constexpr bool operator==(const Quaternion&) const = default;

    // Negating x, y and z inverts a unit quaternion only; there is no division by the squared
    // length.
    static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

    // Angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float ex, float ey, float ez)
    {
        constexpr float toRad = std::numbers::pi_v<float> / 180.0f;
        auto axis = [](float ax, float ay, float az, float deg) {
            float h = deg * toRad * 0.5f;
            float s = std::sin(h);
            return Quaternion{ax * s, ay * s, az * s, std::cos(h)};
        };
        return axis(0, 1, 0, ey) * axis(1, 0, 0, ex) * axis(0, 0, 1, ez);
    }

    // The angles Euler would take, each in degrees from 0 up to 360.
    Vector3 eulerAngles() const
    {
        constexpr float toDeg = 180.0f / std::numbers::pi_v<float>;
        auto wrap = [](float degrees) {
            float d = std::fmod(degrees, 360.0f);
            return d < 0 ? d + 360.0f : d;
        };
        // Rounding can push the value just past 1, where asin would return NaN.
        const float sx = std::clamp(2 * (w * x - y * z), -1.0f, 1.0f);
        // Asin reaches only -90 to 90, so Euler(100, 0, 0) comes back as about (80, 180, 180), the
        // same rotation.
        const float ax = std::asin(sx);
        const float ay = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
        const float az = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
        return {wrap(ax * toDeg), wrap(ay * toDeg), wrap(az * toDeg)};
    }
};

} // namespace engine
