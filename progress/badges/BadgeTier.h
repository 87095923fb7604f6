#pragma once

#include "engine/render/Sprite.h"

#include <memory>

// The look of one tier of a badge tile.
struct BadgeTier {
    enum class Tier { Tier1 = 1, Tier2 = 2, Tier3 = 3 };
    std::shared_ptr<engine::Sprite> MaskSprite;
};
