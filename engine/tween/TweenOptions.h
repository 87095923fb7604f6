#pragma once

#include "engine/tween/EaseType.h"

namespace engine::tween {

enum class LoopType {
    None,
    // Forth, back, forth, ... until stopped; the completion callback runs at the end of each half.
    PingPong,
};

// Defaults when a tween names none: one second, ease-out exponential, no delay.
struct TweenOptions {
    float time{1};
    float delay{0};
    EaseType ease{kDefaultEase};
    LoopType loop{LoopType::None};
};

} // namespace engine::tween
