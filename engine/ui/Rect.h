#pragma once

#include "engine/Vector2.h"

namespace engine {

// An axis-aligned rectangle: lower-left corner and size, y up.
struct Rect {
    float x{0}, y{0}, width{0}, height{0};

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges included, as a touch on a border still lands.
    constexpr bool Contains(const Vector2& p) const
    {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
