#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/RenderItem.h"

#include <vector>

namespace engine {

// What must be painted again between two frames' items: where an item appeared, went, moved or
// changed, and where the order changed. Two frames that paint alike give nothing.
class Damage {
public:
    // At most this many separate rectangles; more merge into one.
    static constexpr size_t kMaxRects = 8;

    static std::vector<PixelRect> Between(const std::vector<RenderItem>& before,
                                          const std::vector<RenderItem>& after, const PixelRect& screen);
};

} // namespace engine
