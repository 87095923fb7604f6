#pragma once

#include "engine/rx/Errors.h"
#include "engine/rx/Subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine::rx {

// The receiving end a stream delivers to: any number of values, then at most one of error or
// completion. After the end, or once its subscription is disposed, it delivers nothing and has
// dropped its callbacks. Copies share one state.
template <class T> class Observer {
public:
    using OnNextFn = std::function<void(const T&)>;
    using OnErrorFn = std::function<void(std::exception_ptr)>;
    using OnCompletedFn = std::function<void()>;

    Observer() : Observer(OnNextFn{}) {}
    Observer(OnNextFn onNext, OnErrorFn onError = {}, OnCompletedFn onCompleted = {})
        : _state(std::make_shared<State>())
    {
        _state->callbacks = std::make_shared<Callbacks>(
            Callbacks{std::move(onNext), std::move(onError), std::move(onCompleted), {}});
    }

    // An observer that takes its values: one passed as a temporary is moved in, not copied, so a
    // large answer is held once on its way.
    static Observer Taking(std::function<void(T&&)> onNext, OnErrorFn onError, OnCompletedFn onCompleted)
    {
        Observer observer{OnNextFn{}, std::move(onError), std::move(onCompleted)};
        observer._state->callbacks->onTake = std::move(onNext);
        return observer;
    }

    void OnNext(const T& value) const
    {
        // A local reference keeps the callback alive if it disposes its own subscription.
        auto cb = _state->callbacks;
        if (cb && cb->onNext) {
            cb->onNext(value);
        } else if (cb && cb->onTake) {
            T copy = value;
            cb->onTake(std::move(copy));
        }
    }
    void OnNext(T&& value) const
    {
        if (auto cb = _state->callbacks; cb && cb->onTake)
            cb->onTake(std::move(value));
        else
            OnNext(static_cast<const T&>(value));
    }
    void OnError(std::exception_ptr error) const
    {
        auto cb = Stop();
        if (!cb)
            return;
        if (cb->onError)
            cb->onError(std::move(error));
        else
            LogUnhandledError(error);
    }
    void OnCompleted() const
    {
        if (auto cb = Stop(); cb && cb->onCompleted)
            cb->onCompleted();
    }

    // True once ended or disposed; long-running work may check it to stop early.
    bool IsStopped() const { return !_state->callbacks; }

    // The handle that ends this observer and what feeds it. Holds the observer weakly: the
    // source keeps it alive, so a source that goes away frees the whole chain.
    Subscription MakeSubscription() const
    {
        std::weak_ptr<State> weak = _state;
        return Subscription([weak] {
            if (auto state = weak.lock())
                Observer(state).Stop();
        });
    }

    // Attaches what the source must release when the observer ends; released at once when the
    // observer has already ended (a source that delivered everything during subscribe).
    void SetUpstream(Subscription upstream) const
    {
        if (IsStopped()) {
            upstream.Dispose();
            return;
        }
        _state->upstream = std::move(upstream);
    }

private:
    struct Callbacks {
        OnNextFn onNext;
        OnErrorFn onError;
        OnCompletedFn onCompleted;
        std::function<void(T&&)> onTake;
    };
    struct State {
        std::shared_ptr<Callbacks> callbacks;
        Subscription upstream;
    };
    explicit Observer(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<Callbacks> Stop() const
    {
        auto cb = std::exchange(_state->callbacks, nullptr);
        if (cb)
            std::exchange(_state->upstream, Subscription{}).Dispose();
        return cb;
    }

    std::shared_ptr<State> _state;
};

} // namespace engine::rx
