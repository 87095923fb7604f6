#pragma once

#include "engine/Vector2.h"

namespace engine {

// A 2D affine map, as cairo keeps one: (x, y) goes to (xx x + xy y + x0, yx x + yy y + y0).
struct Affine2 {
    double xx{1}, yx{0}, xy{0}, yy{1}, x0{0}, y0{0};

    constexpr Vector2 Apply(Vector2 p) const
    {
        return {static_cast<float>(xx * p.x + xy * p.y + x0), static_cast<float>(yx * p.x + yy * p.y + y0)};
    }
    constexpr bool operator==(const Affine2&) const = default;
};

} // namespace engine
