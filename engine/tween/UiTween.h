#pragma once

#include "engine/Color.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

#include <functional>

namespace engine {
class CanvasGroup;
class Graphic;
class Shadow;
} // namespace engine

namespace engine::tween {

// Tweens of UI state, from the value the target has when the tween starts (after its delay).
// Each belongs to its target's object and ends with the target; a missing target does nothing.
class UiTween {
public:
    // A graphic's (and so a text's) colour alpha, or its whole colour.
    static TweenHandle FadeTo(Graphic*, float alpha, const TweenOptions& = {}, std::function<void()> onComplete = {});
    static TweenHandle ColorTo(Graphic*, const Color&, const TweenOptions& = {}, std::function<void()> onComplete = {});
    // A canvas group's alpha.
    static TweenHandle FadeTo(CanvasGroup*, float alpha, const TweenOptions& = {},
                              std::function<void()> onComplete = {});
    // A drop shadow's colour, and its distance d as the offset (d, -d), from the current horizontal
    // offset: the shadow falls down and to the right.
    static TweenHandle ShadowColorTo(Shadow*, const Color&, const TweenOptions& = {},
                                     std::function<void()> onComplete = {});
    static TweenHandle ShadowDistanceTo(Shadow*, float distance, const TweenOptions& = {},
                                        std::function<void()> onComplete = {});
};

} // namespace engine::tween
