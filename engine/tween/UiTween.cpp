/*
 * Tweens for UI components, each a thin wrapper that gives Bound one getter and one setter. Bound
 * turns the pair into closures over a Ref and passes them to Tween::To, which reads the start
 * value once the delay is over and writes an interpolated value on each step. The tween's target
 * is the component itself, so it ends when that component dies, even if its game object lives on.
 */
#include "engine/tween/UiTween.h"

#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shadow.h"

namespace engine::tween {

namespace {
// Getter and setter that read and write the target while it lives, and do nothing after.
template <class T, class V>
TweenHandle Bound(T* target, V to, const TweenOptions& options, std::function<void()> onComplete,
                  V (*get)(const T&), void (*set)(T&, const V&))
{
    if (!target)
        return {};
    Ref<T> ref(target);
    // V is named outright here, and T and V in the calls below, because a lambda can't be matched
    // to a std::function or function pointer while the type is still being deduced.
    return Tween::To<V>(
        target,
        [ref, get]() -> V {
            const T* t = ref.Get();
            // The fallback value is harmless to the scene: with the target gone, the setter below
            // writes nothing.
            return t ? get(*t) : V{};
        },
        [ref, set](const V& v) {
            if (T* t = ref.Get())
                set(*t, v);
        },
        to, options, std::move(onComplete));
}
} // namespace

TweenHandle UiTween::FadeTo(Graphic* graphic, float alpha, const TweenOptions& options,
                            std::function<void()> onComplete)
{
    // Lambdas without captures convert to the plain function pointers Bound takes, so these must
    // stay capture-free. An overshooting ease passes values beyond the end: a fade from 0 to 1
    // with OutBack hands SetAlpha about 1.088 halfway.
    return Bound<Graphic, float>(
        graphic, alpha, options, std::move(onComplete), [](const Graphic& g) { return g.alpha(); },
        [](Graphic& g, const float& a) { g.SetAlpha(a); });
}

TweenHandle UiTween::ColorTo(Graphic* graphic, const Color& color, const TweenOptions& options,
                             std::function<void()> onComplete)
{
    return Bound<Graphic, Color>(
        graphic, color, options, std::move(onComplete), [](const Graphic& g) { return g.color(); },
        [](Graphic& g, const Color& c) { g.SetColor(c); });
}

TweenHandle UiTween::FadeTo(CanvasGroup* group, float alpha, const TweenOptions& options,
                            std::function<void()> onComplete)
{
    // The overload is chosen by pointer type, so a bare nullptr would be ambiguous between Graphic
    // and CanvasGroup.
    return Bound<CanvasGroup, float>(
        group, alpha, options, std::move(onComplete), [](const CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, const float& a) { g.SetAlpha(a); });
}

TweenHandle UiTween::ShadowColorTo(Shadow* shadow, const Color& color, const TweenOptions& options,
                                   std::function<void()> onComplete)
{
    return Bound<Shadow, Color>(
        shadow, color, options, std::move(onComplete), [](const Shadow& s) { return s.effectColor(); },
        [](Shadow& s, const Color& c) { s.SetEffectColor(c); });
}

TweenHandle UiTween::ShadowDistanceTo(Shadow* shadow, float distance, const TweenOptions& options,
                                      std::function<void()> onComplete)
{
    // One number stands for both axes: only x is read at the start, and each write sets y to its
    // negative. A shadow at (3, -5) going to 6 is at (4.5, -4.5) when the eased progress is 0.5,
    // so its old y is lost from the first write.
    return Bound<Shadow, float>(
        shadow, distance, options, std::move(onComplete), [](const Shadow& s) { return s.effectDistance().x; },
        [](Shadow& s, const float& d) { s.SetEffectDistance({d, -d}); });
}

} // namespace engine::tween
