#pragma once

#include "engine/Color.h"

// The colour of a score by its proficiency, shared by the category and skill rows: 80 and up is
// high, 60 and up medium, below that low.
inline engine::Color ScoreBandColor(float proficiency, const engine::Color& low, const engine::Color& med,
                                    const engine::Color& high)
{
    if (proficiency >= 80)
        return high;
    if (proficiency >= 60)
        return med;
    return low;
}
