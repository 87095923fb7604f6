#pragma once

#include "engine/Vector3.h"

#include <span>

class MathHelper {
public:
    // 0 for equal positions, else 1 when pos1 - pos2 points along `direction`, else -1.
    static int ComparePositionsByDirection(const engine::Vector3& direction, const engine::Vector3& pos1,
                                           const engine::Vector3& pos2);
    // The entry nearest to `value`; the earliest among equally near ones; 0 for none.
    static float GetNear(float value, std::span<const float> bounds);
};
