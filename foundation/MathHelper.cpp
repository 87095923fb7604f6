/*
 * Orders two positions along a direction and picks the nearest of a set of bounds; both results
 * depend on the arguments alone.
 */
#include "foundation/MathHelper.h"

#include <cmath>

int MathHelper::ComparePositionsByDirection(const engine::Vector3& direction, const engine::Vector3& pos1,
                                            const engine::Vector3& pos2)
{
    auto delta = pos1 - pos2;
    if (engine::Vector3::Dot(delta, delta) == 0)
        return 0;
    return engine::Vector3::Dot(direction, delta) > 0 ? 1 : -1;
}

float MathHelper::GetNear(float value, std::span<const float> bounds)
{
    if (bounds.empty())
        return 0;
    float best = bounds[0];
    float bestDistance = std::fabs(value - best);
    for (float bound : bounds) {
        if (bound == value)
            return bound;
        float distance = std::fabs(value - bound);
        // The strict comparison keeps the earlier entry on a tie: value 2 with bounds {1, 3} gives
        // 1.
        if (distance < bestDistance) {
            best = bound;
            bestDistance = distance;
        }
    }
    return best;
}
