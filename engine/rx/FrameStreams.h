#pragma once

#include "engine/Component.h"
#include "engine/rx/Observable.h"

#include <cstdint>
#include <functional>

namespace engine::rx {

// Streams driven by the frame loop. Every clock is scaled game time (Time::deltaTime), so pausing
// the game by time scale pauses its timers too. Timers and per-frame streams run in the frame's
// AfterUpdate phase; a timer fires on the first such pass whose accumulated time reaches it
// (a due time of 0 or less fires on the first pass after subscribing). Values count from 0.

// One value after the seconds, then completion.
Observable<int64_t> Timer(double seconds);
// A value after dueSeconds, then one every periodSeconds (at most one per frame) until disposed.
// Timer(0, N) is "at once, then every N seconds".
Observable<int64_t> Timer(double dueSeconds, double periodSeconds);
// Every periodSeconds, the first after one period.
Observable<int64_t> Interval(double periodSeconds);
// One value after the given number of frames (counted from the frame of subscribing), then completion.
Observable<int64_t> TimerFrame(int frames);
Observable<int64_t> NextFrame();

// A value each frame: after Update, after LateUpdate, at the end of the frame.
Observable<int64_t> EveryUpdate();
Observable<int64_t> EveryLateUpdate();
Observable<int64_t> EveryEndOfFrame();

// The getter's value at subscribe, then each frame's value that differs from the last one seen,
// sampled after Update; it ends when the component is destroyed, and samples only while the
// component is active and enabled.
template <class T> Observable<T> ObserveEveryValueChanged(Component* owner, std::function<T()> getter)
{
    Ref<Component> ref(owner);
    return Observable<T>::Create([ref, getter](const Observer<T>& o) {
        auto last = std::make_shared<std::optional<T>>();
        if (ref) {
            last->emplace(getter());
            o.OnNext(**last);
        }
        return EveryUpdate().Subscribe(Observer<int64_t>(
            [ref, getter, last, o](int64_t) {
                Component* c = ref.Get();
                if (!c) {
                    o.OnCompleted();
                    return;
                }
                if (!c->isActiveAndEnabled())
                    return;
                T now = getter();
                if (*last && **last == now)
                    return;
                *last = now;
                o.OnNext(now);
            },
            [o](std::exception_ptr e) { o.OnError(e); }, [o] { o.OnCompleted(); }));
    });
}

// Every frame after Update until the predicate holds, then one value and completion (the predicate
// is checked first at the first pass, not at subscribe).
Observable<Unit> EveryUpdateUntil(std::function<bool()> predicate);

} // namespace engine::rx
