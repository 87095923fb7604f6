#pragma once

#include "engine/Ref.h"

#include <utility>

namespace engine::tween {

// A callback that calls the component's method while the component lives, and nothing after:
// how "callbacks by method name" are handed to tweens, e.g.
// `Tween::Value<float>(go, 0, 1, {}, BindMethod(this, &Splash::OnUpdateLogoFade))`.
template <class C, class R, class... Args> auto BindMethod(C* owner, R (C::*method)(Args...))
{
    return [owner = Ref<C>(owner), method](auto&&... args) {
        if (C* o = owner.Get())
            (o->*method)(std::forward<decltype(args)>(args)...);
    };
}

} // namespace engine::tween
