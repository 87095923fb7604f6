#pragma once

#include "engine/rx/Observable.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine::rx {

// The single outcome of work already under way: the last value and completion, or the error,
// kept until someone subscribes; every subscriber, early or late, gets the same outcome.
template <class T> class AsyncSubject {
public:
    AsyncSubject() = default;

    void OnNext(const T& value) const
    {
        if (!_state->ended)
            _state->value = value;
    }
    void OnNext(T&& value) const
    {
        if (!_state->ended)
            _state->value = std::move(value);
    }
    void OnError(std::exception_ptr error) const
    {
        if (_state->ended)
            return;
        _state->ended = true;
        _state->error = error;
        _state->value.reset();
        Flush();
    }
    void OnCompleted() const
    {
        if (_state->ended)
            return;
        _state->ended = true;
        Flush();
    }
    bool IsCompleted() const { return _state->ended; }

    // An observer feeding this subject, for handing to the work.
    Observer<T> AsObserver() const
    {
        AsyncSubject self = *this;
        return Observer<T>::Taking([self](T&& v) { self.OnNext(std::move(v)); },
                                   [self](std::exception_ptr e) { self.OnError(e); },
                                   [self] { self.OnCompleted(); });
    }

    Observable<T> AsObservable() const
    {
        return Observable<T>::Create([state = _state](const Observer<T>& o) -> Subscription {
            if (state->ended) {
                Deliver(*state, o);
                return {};
            }
            state->waiting.push_back(o);
            // Disposing stops the observer; its entry goes at the outcome.
            return {};
        });
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool ended{false};
        std::vector<Observer<T>> waiting;
    };

    static void Deliver(const State& state, const Observer<T>& o)
    {
        if (state.error) {
            o.OnError(state.error);
            return;
        }
        if (state.value)
            o.OnNext(*state.value);
        o.OnCompleted();
    }
    void Flush() const
    {
        for (auto& o : std::exchange(_state->waiting, {}))
            Deliver(*_state, o);
    }

    std::shared_ptr<State> _state{std::make_shared<State>()};
};

// A hot single-result stream: the work starts now, inside this call, and reports through the
// observer it is given; the outcome waits for the subscriber. Disposing the subscription only
// stops delivery, the work runs on. A throw from the work, even before it returns, becomes the
// outcome.
template <class T> Observable<T> Start(const std::function<void(const Observer<T>&)>& work)
{
    AsyncSubject<T> subject;
    try {
        work(subject.AsObserver());
    } catch (...) {
        subject.OnError(std::current_exception());
    }
    return subject.AsObservable();
}

} // namespace engine::rx
