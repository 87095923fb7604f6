#pragma once

#include "engine/render/RenderItem.h"

#include <vector>

namespace engine {

// Copies what the loaded scenes show into paint order: the cameras of depth 0 and below, then
// the screen-space canvases (by sorting order, then hierarchy order), then the cameras above
// depth 0 (a transition's overlay). What is invisible (inactive, disabled, fully transparent,
// clipped away) yields no item.
class RenderListBuilder {
public:
    RenderListBuilder(int screenWidth, int screenHeight);

    std::vector<RenderItem> Build();

private:
    int _width;
    int _height;
};

} // namespace engine
