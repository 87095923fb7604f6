#pragma once

#include "engine/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger on the screen, as polled once per frame; positions in screen pixels, y up.
struct Touch {
    int fingerId{0};
    Vector2 position{};
    Vector2 deltaPosition{};
    Vector2 rawPosition{};
    TouchPhase phase{TouchPhase::Began};
    int tapCount{1};
};

} // namespace engine
