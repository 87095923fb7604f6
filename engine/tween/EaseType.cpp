/*
 * Maps linear progress to eased progress. Ease settles both ends itself and passes what lies
 * between to Raw, which picks the formula; the three bounce curves share OutBounce. There is no
 * state, so a result depends only on the curve and t. The InOut curves are two half-size pieces
 * that meet at 0.5.
 */
#include "engine/tween/EaseType.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f; // about 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas, each a smaller bounce. n is d squared, so the first arc reaches 1 exactly at t =
// 1/d. Each later arc is centred on its own low point and raised so that it meets its neighbour at
// 1: at t = 2/d the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375. Changing one constant
// alone opens a jump between arcs.
float OutBounce(float t)
{
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Raw(EaseType type, float t)
{
    switch (type) {
    case EaseType::Linear:
        return t;
    case EaseType::InSine:
        return 1 - std::cos(t * kPi / 2);
    case EaseType::OutSine:
        return std::sin(t * kPi / 2);
    case EaseType::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case EaseType::InQuad:
        return t * t;
    case EaseType::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case EaseType::InOutQuad:
        // Both pieces give 0.5 at t = 0.5. The second is the first turned about the midpoint: 0.25
        // gives 0.125 and 0.75 gives 0.875. The higher powers below follow the same pattern.
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case EaseType::InCubic:
        return t * t * t;
    case EaseType::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case EaseType::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case EaseType::InQuart:
        return t * t * t * t;
    case EaseType::OutQuart:
        return 1 - std::pow(1 - t, 4.0f);
    case EaseType::InOutQuart:
        return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case EaseType::InQuint:
        return t * t * t * t * t;
    case EaseType::OutQuint:
        return 1 - std::pow(1 - t, 5.0f);
    case EaseType::InOutQuint:
        return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case EaseType::InExpo:
        // At t = 0 this formula would give 2^-10, about 0.001, which is why Ease answers the ends
        // itself.
        return std::pow(2.0f, 10 * t - 10);
    case EaseType::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case EaseType::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case EaseType::InBack:
        // The subtracted square wins early on, so the curve first dips below 0: t = 0.5 gives
        // about -0.088. OutBack mirrors it, with about 1.088 there.
        return (kBack + 1) * t * t * t - kBack * t * t;
    case EaseType::OutBack:
        return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
    case EaseType::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case EaseType::InElastic:
        // The sine repeats every 0.3 of t while the power of two grows; the 10.75 shift puts a
        // peak at t = 1, where the result is 1.
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case EaseType::OutElastic:
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case EaseType::InOutElastic: {
        constexpr float c = 2 * kPi / 4.5f;
        // At t = 0.5 the sine's argument is -pi/2 in both pieces, so each gives 0.5 and they join.
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                        : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case EaseType::InBounce:
        return 1 - OutBounce(1 - t);
    case EaseType::OutBounce:
        return OutBounce(t);
    case EaseType::InOutBounce:
        // Each half runs OutBounce at double speed and half height: t = 0.25 gives (1 - 0.765625)
        // / 2, about 0.117.
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then acts as linear.
    return t;
}

} // namespace

float Ease(EaseType type, float t)
{
    // The ends are exact whatever the curve's rounding (expo never quite reaches 0 or 1).
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return Raw(type, t);
}

} // namespace engine::tween
