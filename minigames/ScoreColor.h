#pragma once

#include "engine/Color.h"

// The band colours of a played game's score, set in the scene.
struct ScoreColor {
    engine::Color highScore{0.18f, 0.69f, 0.33f, 1};
    engine::Color mediumScore1{0.55f, 0.76f, 0.29f, 1};
    engine::Color mediumScore2{0.98f, 0.66f, 0.15f, 1};
    engine::Color lowScore{0.90f, 0.26f, 0.21f, 1};
};
