#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Errors.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::rx {

// Schedules delayed deliveries on the frame loop (scaled game time); defined with the timers.
Subscription ScheduleAfter(double seconds, std::function<void()> action);

// A stream of values of T, then an error or a completion. Cold unless made otherwise: the
// subscribe function runs for each subscriber. Copies share the subscribe function.
template <class T> class Observable {
public:
    using SubscribeFn = std::function<Subscription(const Observer<T>&)>;

    // A stream that never delivers anything.
    Observable() = default;
    explicit Observable(SubscribeFn subscribe)
        : _subscribe(std::make_shared<SubscribeFn>(std::move(subscribe)))
    {}

    // A cold stream: `subscribe` runs at each subscription and returns what disposing must
    // release (an empty Subscription when nothing). A throw from it arrives as the error.
    static Observable Create(SubscribeFn subscribe) { return Observable(std::move(subscribe)); }
    // A cold stream made at each subscription by the factory. The made stream feeds an observer
    // of its own, so disposing this one also ends the made stream's work.
    static Observable Defer(std::function<Observable()> factory)
    {
        return Create([factory = std::move(factory)](const Observer<T>& o) {
            return factory().Subscribe(Observer<T>([o](const T& v) { o.OnNext(v); },
                                                   [o](std::exception_ptr e) { o.OnError(e); },
                                                   [o] { o.OnCompleted(); }));
        });
    }
    static Observable Return(T value)
    {
        return Create([value = std::move(value)](const Observer<T>& o) {
            o.OnNext(value);
            o.OnCompleted();
            return Subscription{};
        });
    }
    static Observable Throw(std::exception_ptr error)
    {
        return Create([error](const Observer<T>& o) {
            o.OnError(error);
            return Subscription{};
        });
    }
    template <class E> static Observable Throw(E error)
    {
        return Throw(std::make_exception_ptr(std::move(error)));
    }
    static Observable Empty()
    {
        return Create([](const Observer<T>& o) {
            o.OnCompleted();
            return Subscription{};
        });
    }
    static Observable Never() { return Observable(); }

    Subscription Subscribe(const Observer<T>& observer) const
    {
        // Made before the source runs, so there is a handle to return even when the source ends
        // the observer or throws below.
        Subscription subscription = observer.MakeSubscription();
        // A default-made stream has no function to run. The caller still gets a handle that counts
        // as undisposed until Dispose is called.
        if (!_subscribe)
            return subscription;
        try {
            // With Return(5) the observer has already ended when the function returns, so
            // SetUpstream disposes the returned handle instead of storing it.
            observer.SetUpstream((*_subscribe)(observer));
        } catch (...) {
            // This also catches what callbacks throw while the source delivers during subscribe.
            // If the observer has already ended, OnError finds no callbacks and the exception goes
            // no further.
            observer.OnError(std::current_exception());
        }
        return subscription;
    }
    // Without an error callback an error is logged.
    Subscription Subscribe(typename Observer<T>::OnNextFn onNext = {},
                           typename Observer<T>::OnErrorFn onError = {},
                           typename Observer<T>::OnCompletedFn onCompleted = {}) const
    {
        return Subscribe(Observer<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }
    // Value and completion callbacks; errors are logged.
    Subscription Subscribe(typename Observer<T>::OnNextFn onNext,
                           typename Observer<T>::OnCompletedFn onCompleted) const
    {
        // A second argument callable without parameters selects this overload; one that takes an
        // exception_ptr selects the overload above.
        return Subscribe(Observer<T>(std::move(onNext), {}, std::move(onCompleted)));
    }

    // ---- operators -------------------------------------------------------------------------

    template <class F, class U = std::invoke_result_t<F, const T&>> Observable<U> Select(F selector) const
    {
        // The lambda holds a copy of this stream, so the result stays usable after the Observable
        // it was built from is gone.
        return Observable<U>::Create([src = *this, selector](const Observer<U>& o) {
            return src.Subscribe(Observer<T>(
                [o, selector](const T& v) {
                    // The optional lets U lack a default constructor and keeps the delivery
                    // outside the try, so a throw from downstream is not mistaken for a selector
                    // failure.
                    std::optional<U> mapped;
                    try {
                        mapped.emplace(selector(v));
                    } catch (...) {
                        // Ending o also disposes the subscription to src, or, if src is still
                        // inside its subscribe function, has it disposed as soon as that returns.
                        o.OnError(std::current_exception());
                        return;
                    }
                    o.OnNext(*mapped);
                },
                [o](std::exception_ptr e) { o.OnError(e); }, [o] { o.OnCompleted(); }));
        });
    }

    Observable<Unit> AsUnit() const
    {
        return Select([](const T&) { return Unit{}; });
    }

    // Each value starts an inner stream; their values merge. Ends when this and every inner
    // stream have ended; any error ends all.
    template <class F, class O = std::invoke_result_t<F, const T&>, class U = typename O::ValueType>
    Observable<U> SelectMany(F selector) const
    {
        return Observable<U>::Create([src = *this, selector](const Observer<U>& o) {
            struct Shared {
                std::vector<Subscription> inner;
                int active{1}; // the outer stream counts as one
            };
            // One per subscription, so two subscribers to the same merged stream count and release
            // their inner streams separately.
            auto shared = std::make_shared<Shared>();
            // Runs once for the outer stream and once for an inner stream that completes. With two
            // values the count goes 1, 2, 3; the three completions, in whatever order, bring it to
            // 0 and only the last completes o.
            auto finishOne = [o, shared] {
                if (--shared->active == 0)
                    o.OnCompleted();
            };
            Subscription outer = src.Subscribe(Observer<T>(
                [o, selector, shared, finishOne](const T& v) {
                    std::optional<O> next;
                    try {
                        next.emplace(selector(v));
                    } catch (...) {
                        o.OnError(std::current_exception());
                        return;
                    }
                    // Counted before subscribing because an inner stream such as Return completes
                    // inside Subscribe. Counting afterwards would let that completion take 1 to 0
                    // and end o while the outer stream is still running.
                    ++shared->active;
                    shared->inner.push_back(
                        next->Subscribe(Observer<U>([o](const U& u) { o.OnNext(u); },
                                                    [o](std::exception_ptr e) { o.OnError(e); }, finishOne)));
                },
                [o](std::exception_ptr e) { o.OnError(e); }, finishOne));
            // Runs when o ends or is disposed, so an error in one inner stream also stops the
            // outer stream and the other inner ones.
            return Subscription([outer, shared] {
                outer.Dispose();
                // The list is emptied before the walk, so a dispose action that comes back here
                // cannot alter the vector being iterated.
                for (auto& s : std::exchange(shared->inner, {}))
                    s.Dispose();
            });
        });
    }

    template <class F> Observable Where(F predicate) const
    {
        return Create([src = *this, predicate](const Observer<T>& o) {
            return src.Subscribe(Observer<T>(
                [o, predicate](const T& v) {
                    // The verdict is stored and acted on after the try, so only the predicate's
                    // own exceptions become errors here.
                    bool pass = false;
                    try {
                        pass = predicate(v);
                    } catch (...) {
                        o.OnError(std::current_exception());
                        return;
                    }
                    if (pass)
                        o.OnNext(v);
                },
                [o](std::exception_ptr e) { o.OnError(e); }, [o] { o.OnCompleted(); }));
        });
    }

    // The first value, then completion; an error when the stream ends empty.
    Observable First() const
    {
        // The completion handler below reports an empty stream, yet it also runs after a value
        // when the source delivers both during subscribe. With Return(5), o has already ended by
        // then, so the SequenceEmptyError is ignored.
        return Create([src = *this](const Observer<T>& o) {
            return src.Subscribe(Observer<T>(
                [o](const T& v) {
                    o.OnNext(v);
                    // Must follow OnNext: completing drops o's callbacks, and the value would be
                    // lost.
                    o.OnCompleted();
                },
                [o](std::exception_ptr e) { o.OnError(e); },
                [o] { o.OnError(std::make_exception_ptr(SequenceEmptyError{})); }));
        });
    }

    // Side effects on the way through.
    Observable Do(typename Observer<T>::OnNextFn onNext, typename Observer<T>::OnErrorFn onError = {},
                  typename Observer<T>::OnCompletedFn onCompleted = {}) const
    {
        return Create([src = *this, onNext, onError, onCompleted](const Observer<T>& o) {
            return src.Subscribe(Observer<T>(
                [o, onNext](const T& v) {
                    // The side effect runs before o sees the value. There is no try here: an
                    // exception from it leaves through the emitting call and o does not get that
                    // value.
                    if (onNext)
                        onNext(v);
                    o.OnNext(v);
                },
                [o, onError](std::exception_ptr e) {
                    // The error is passed on afterwards, so observing it here does not count as
                    // handling it.
                    if (onError)
                        onError(e);
                    o.OnError(e);
                },
                [o, onCompleted] {
                    if (onCompleted)
                        onCompleted();
                    o.OnCompleted();
                }));
        });
    }

    // On error, continues with the stream the handler returns.
    Observable Catch(std::function<Observable(std::exception_ptr)> handler) const
    {
        return Create([src = *this, handler](const Observer<T>& o) {
            // A shared slot, because the fallback is subscribed only when an error comes, possibly
            // while src.Subscribe is still running. Until then it holds an empty handle, whose
            // Dispose does nothing.
            auto next = std::make_shared<Subscription>();
            Subscription first = src.Subscribe(Observer<T>(
                [o](const T& v) { o.OnNext(v); },
                [o, handler, next](std::exception_ptr e) {
                    // The observer on src has already stopped when this runs. The fallback gets
                    // its own observer, so an error from the fallback goes straight to o and the
                    // handler is not asked again.
                    std::optional<Observable> fallback;
                    try {
                        fallback.emplace(handler(e));
                    } catch (...) {
                        o.OnError(std::current_exception());
                        return;
                    }
                    *next = fallback->Subscribe(Observer<T>([o](const T& v) { o.OnNext(v); },
                                                            [o](std::exception_ptr e2) { o.OnError(e2); },
                                                            [o] { o.OnCompleted(); }));
                },
                [o] { o.OnCompleted(); }));
            // Disposes both because either may be the one running: the source before an error, the
            // fallback after it.
            return Subscription([first, next] {
                first.Dispose();
                next->Dispose();
            });
        });
    }
    // Only errors of type E are handled; others pass on.
    template <class E> Observable Catch(std::function<Observable(const E&)> handler) const
    {
        // E cannot be deduced from a lambda, so this call picks the untyped Catch above.
        return Catch([handler](std::exception_ptr e) -> Observable {
            if (auto typed = ErrorAs<E>(e))
                return handler(*typed);
            // The fallback for other types is a stream that fails at once with the same
            // exception_ptr, so o receives the original error.
            return Throw(e);
        });
    }

    // Values and completion arrive the given scaled seconds later; an error arrives at once.
    Observable Delay(double seconds) const
    {
        return Create([src = *this, seconds](const Observer<T>& o) {
            // Handles of deliveries still waiting, kept so that ending o can cancel them.
            auto pending = std::make_shared<std::vector<Subscription>>();
            auto later = [pending, seconds](std::function<void()> action) {
                pending->push_back(ScheduleAfter(seconds, std::move(action)));
                // Sweeping at each new delivery keeps handles that report themselves disposed from
                // piling up on a long stream.
                std::erase_if(*pending, [](const Subscription& s) { return s.IsDisposed(); });
            };
            // An error overtakes waiting values and cancels them: with a delay of 2, a value at 1
            // and an error at 2, the value due at 3 is not delivered. Completion takes the same
            // delay as the values, since completing o at once would cancel them too.
            Subscription upstream =
                src.Subscribe(Observer<T>([o, later](const T& v) { later([o, v] { o.OnNext(v); }); },
                                          [o](std::exception_ptr e) { o.OnError(e); },
                                          [o, later] { later([o] { o.OnCompleted(); }); }));
            return Subscription([upstream, pending] {
                upstream.Dispose();
                for (auto& s : std::exchange(*pending, {}))
                    s.Dispose();
            });
        });
    }

    // Ends (completes) when the other stream delivers a value or ends.
    template <class U> Observable TakeUntil(const Observable<U>& other) const
    {
        return Create([src = *this, other](const Observer<T>& o) {
            // Subscribed before src so that a signal delivered during subscribe is noticed first.
            // An error from the other stream also counts as completion and is not passed on.
            Subscription stop = other.Subscribe(Observer<U>([o](const U&) { o.OnCompleted(); },
                                                            [o](std::exception_ptr) { o.OnCompleted(); },
                                                            [o] { o.OnCompleted(); }));
            // The other stream has already ended o, so the source's subscribe function is not run
            // at all.
            if (o.IsStopped())
                return stop;
            Subscription upstream = src.Subscribe(Observer<T>([o](const T& v) { o.OnNext(v); },
                                                              [o](std::exception_ptr e) { o.OnError(e); },
                                                              [o] { o.OnCompleted(); }));
            // Whichever side ends o, both are released, so a finished source does not leave an
            // observer on the other stream.
            return Subscription([stop, upstream] {
                stop.Dispose();
                upstream.Dispose();
            });
        });
    }

    // Completes when the component is next disabled (its object deactivated, or it destroyed);
    // at once when it is already gone.
    Observable TakeUntilDisable(Component* component) const { return TakeUntilSignal(component, false); }
    // Completes when the component is destroyed; at once when it is already gone.
    Observable TakeUntilDestroy(Component* component) const { return TakeUntilSignal(component, true); }

    // Subscribes and disposes the subscription when the component is destroyed.
    Subscription SubscribeUntilDestroy(Component* component, typename Observer<T>::OnNextFn onNext,
                                       typename Observer<T>::OnErrorFn onError = {},
                                       typename Observer<T>::OnCompletedFn onCompleted = {}) const
    {
        // Built on TakeUntilDestroy, so onCompleted also runs when the component is destroyed, not
        // only when the stream itself completes.
        return TakeUntilDestroy(component).Subscribe(std::move(onNext), std::move(onError),
                                                     std::move(onCompleted));
    }

    using ValueType = T;

private:
    Observable TakeUntilSignal(Component* component, bool destroyOnly) const
    {
        // The component is looked up through the Ref at each subscription, since the stream may be
        // subscribed long after it was made.
        Ref<Component> target(component);
        return Create([src = *this, target, destroyOnly](const Observer<T>& o) {
            Component* c = target.Get();
            if (!c) {
                o.OnCompleted();
                return Subscription{};
            }
            // Connected in both modes, so destruction ends the stream even when disabling is what
            // it waits for. If both signals fire, the second finds o already ended and does
            // nothing.
            auto onDestroy = std::make_shared<Connection>(c->destroyed().Connect([o] { o.OnCompleted(); }));
            // Stays a default Connection when only destruction matters; the cleanup below still
            // calls Disconnect on it.
            auto onDisable = std::make_shared<Connection>();
            if (!destroyOnly)
                *onDisable = c->disabled().Connect([o] { o.OnCompleted(); });
            // Subscribed after the signals are connected, so a source whose first values disable
            // or destroy the component still completes o.
            Subscription upstream = src.Subscribe(Observer<T>([o](const T& v) { o.OnNext(v); },
                                                              [o](std::exception_ptr e) { o.OnError(e); },
                                                              [o] { o.OnCompleted(); }));
            return Subscription([upstream, onDestroy, onDisable] {
                upstream.Dispose();
                onDestroy->Disconnect();
                onDisable->Disconnect();
            });
        });
    }

    // Null for a stream that never delivers. Shared, so the copies of a source captured by
    // operators do not copy the function and its captures.
    std::shared_ptr<SubscribeFn> _subscribe;
};

} // namespace engine::rx
