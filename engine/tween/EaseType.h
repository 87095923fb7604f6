#pragma once

namespace engine::tween {

// Robert Penner's easing curves, plus linear.
enum class EaseType {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The facility's default when a tween names none.
inline constexpr EaseType kDefaultEase = EaseType::OutExpo;

// Progress 0..1 through the curve: 0 gives 0 and 1 gives 1 exactly; back and elastic overshoot
// in between.
float Ease(EaseType, float t);

} // namespace engine::tween
