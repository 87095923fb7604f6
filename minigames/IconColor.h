#pragma once

#include "engine/Color.h"

// The colours of a game tile's icon and ring, set in the scene.
struct IconColor {
    engine::Color lockedColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color unlockedColor{engine::Color::white()};
    engine::Color playedColor{0.25f, 0.25f, 0.25f, 1};
};
