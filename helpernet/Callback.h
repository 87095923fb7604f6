#pragma once

#include <functional>
#include <optional>

namespace ZarvoHelper {

// The helper library's callback types: Done takes nothing; Callback<TErr> takes the error (none on
// success); Callback<TErr, TRes> takes the error and the result, exactly one of them set.
using Done = std::function<void()>;
template <class... T> using Callback = std::function<void(std::optional<T>...)>;

template <class F> struct CallbackTraits;
template <class E, class R> struct CallbackTraits<std::function<void(std::optional<E>, std::optional<R>)>> {
    using Error = E;
    using Result = R;
};

} // namespace ZarvoHelper
