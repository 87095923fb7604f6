/*
 * Finds the axis-aligned world box of a collider by transforming its four local corners and
 * keeping the extremes.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/Transform.h"

#include <algorithm>

namespace engine {

// All four corners are needed because rotation changes which are outermost: a 2 by 2 box turned by
// 45 degrees is about 2.83 wide.
BoxCollider2D::Bounds BoxCollider2D::bounds() const
{
    const Vector2 half = size * 0.5f;
    Bounds box;
    bool first = true;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            Vector3 corner = transform()->TransformPoint({offset.x + sx * half.x, offset.y + sy * half.y, 0});
            // The first corner seeds the box; starting from zero would always include the world
            // origin.
            if (first) {
                box.min = box.max = corner;
                first = false;
                continue;
            }
            box.min = {std::min(box.min.x, corner.x), std::min(box.min.y, corner.y),
                       std::min(box.min.z, corner.z)};
            box.max = {std::max(box.max.x, corner.x), std::max(box.max.y, corner.y),
                       std::max(box.max.z, corner.z)};
        }
    return box;
}

} // namespace engine
