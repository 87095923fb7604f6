#pragma once

#include "engine/Signal.h"
#include "engine/rx/Observable.h"

#include <memory>

namespace engine {

// A hot stream over a control's signal: each subscription connects a callback for as long as it
// lives; a control destroyed first simply stops raising.
template <class T, class Owner, class... Args>
rx::Observable<T> SignalStream(Owner* owner, Signal<Args...>& (Owner::*signal)())
{
    Ref<Owner> ref(owner);
    return rx::Observable<T>::Create([ref, signal](const rx::Observer<T>& o) -> rx::Subscription {
        Owner* target = ref.Get();
        if (!target)
            return rx::Subscription{};
        auto connection = std::make_shared<Connection>((target->*signal)().Connect([o](Args... args) {
            if constexpr (sizeof...(Args) == 0)
                o.OnNext(T{});
            else
                o.OnNext(T{args...});
        }));
        return rx::Subscription([connection] { connection->Disconnect(); });
    });
}

} // namespace engine
