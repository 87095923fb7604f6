#pragma once

#include "engine/Color.h"

namespace engine {
class Graphic;
}

// The parts of a badge's look that tiles and cards share.
class BadgeLooks {
public:
    // How the badge picture is tinted: opaque white when unlocked, white at 0.35 when locked.
    static constexpr engine::Color kUnlockedTint{1, 1, 1, 1};
    static constexpr engine::Color kLockedTint{1, 1, 1, 0.35f};

    // Enables or disables the graphic component; nothing without one.
    static void Show(engine::Graphic* graphic, bool shown);
};
