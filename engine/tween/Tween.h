#pragma once

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

#include <functional>
#include <memory>

namespace engine::tween {

// The tweening facility. A tween belongs to a target object (a game object, or a component and so
// its game object): it ends with it, silently, and drops its callbacks. It advances once per
// frame on scaled time while the object is active; the step that ends it gives exactly the end
// value, then the completion callback. A time of 0 or less (and no delay) sets the end value at
// once, inside the call, and starts no tween. A missing target does nothing. Starting a tween
// never stops others on the same object: they run side by side until Stop.
class Tween {
public:
    // The core: `start` runs at the first step after the delay, `apply` gets the eased progress
    // (0 to 1, past the ends for overshooting eases) on every step.
    static TweenHandle Run(Object* target, const TweenOptions& options, std::function<void()> start,
                           std::function<void(float)> apply, std::function<void()> onComplete = {});

    // From and to, handing each step's value to onUpdate.
    template <class T>
    static TweenHandle Value(Object* target, T from, T to, const TweenOptions& options,
                             std::function<void(const T&)> onUpdate, std::function<void()> onComplete = {})
    {
        return Run(
            target, options, {},
            [from, to, onUpdate](float p) {
                if (onUpdate)
                    onUpdate(Interpolate(from, to, p));
            },
            std::move(onComplete));
    }

    // From the getter's value at the tween's start (after its delay) to `to`, through the setter.
    template <class T>
    static TweenHandle To(Object* target, std::function<T()> get, std::function<void(const T&)> set, T to,
                          const TweenOptions& options, std::function<void()> onComplete = {})
    {
        auto from = std::make_shared<T>();
        return Run(
            target, options, [get, from] { *from = get(); },
            [set, from, to](float p) { set(Interpolate(*from, to, p)); }, std::move(onComplete));
    }

    // Transform tweens of the object, from where it is when the tween starts.
    static TweenHandle MoveTo(GameObject* target, Vector3 worldPosition, const TweenOptions& options = {},
                              std::function<void()> onComplete = {});
    static TweenHandle MoveToLocal(GameObject* target, Vector3 localPosition,
                                   const TweenOptions& options = {}, std::function<void()> onComplete = {});
    static TweenHandle MoveBy(GameObject* target, Vector3 offset, const TweenOptions& options = {},
                              std::function<void()> onComplete = {});
    static TweenHandle ScaleTo(GameObject* target, Vector3 localScale, const TweenOptions& options = {},
                               std::function<void()> onComplete = {});

    // Every tween on the target's object, ended without completion callbacks.
    static void Stop(Object* target);
    static void Pause(Object* target);
    static void Resume(Object* target);
    static size_t Count(Object* target);

    // At t == 1 exactly `b`: a + (b - a) * 1 can miss it by a rounding step.
    static float Interpolate(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
    static Vector2 Interpolate(const Vector2& a, const Vector2& b, float t)
    {
        return t == 1.0f ? b : a + (b - a) * t;
    }
    static Vector3 Interpolate(const Vector3& a, const Vector3& b, float t)
    {
        return t == 1.0f ? b : a + (b - a) * t;
    }
    static Color Interpolate(const Color& a, const Color& b, float t)
    {
        return t == 1.0f ? b : Color::LerpUnclamped(a, b, t);
    }
};

} // namespace engine::tween
