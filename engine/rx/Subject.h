#pragma once

#include "engine/rx/Observable.h"

#include <memory>
#include <vector>

namespace engine::rx {

// A hot stream fed by hand: every value goes to the observers subscribed at that moment.
// Dispatch rule: an observer disposed during a dispatch gets nothing more, the value being
// dispatched included; one subscribed during a dispatch first gets the next value. After an error
// or completion, new subscribers get that end at once.
template <class T> class Subject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() = default;

    void OnNext(const T& value) const
    {
        if (_state->ended)
            return;
        auto snapshot = _state->observers;
        for (auto& entry : snapshot)
            entry.observer.OnNext(value);
    }
    void OnError(std::exception_ptr error) const
    {
        if (_state->ended)
            return;
        _state->ended = true;
        _state->error = error;
        for (auto& entry : std::exchange(_state->observers, {}))
            entry.observer.OnError(error);
    }
    void OnCompleted() const
    {
        if (_state->ended)
            return;
        _state->ended = true;
        for (auto& entry : std::exchange(_state->observers, {}))
            entry.observer.OnCompleted();
    }

    bool HasObservers() const { return !_state->observers.empty(); }

    Observable<T> AsObservable() const
    {
        return Observable<T>::Create([state = _state](const Observer<T>& o) { return Add(state, o); });
    }
    Subscription Subscribe(typename Observer<T>::OnNextFn onNext,
                           typename Observer<T>::OnErrorFn onError = {},
                           typename Observer<T>::OnCompletedFn onCompleted = {}) const
    {
        return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

private:
    struct Entry {
        int64_t id;
        Observer<T> observer;
    };
    struct State {
        std::vector<Entry> observers;
        int64_t nextId{1};
        bool ended{false};
        std::exception_ptr error;
    };

    static Subscription Add(const std::shared_ptr<State>& state, const Observer<T>& o)
    {
        if (state->ended) {
            if (state->error)
                o.OnError(state->error);
            else
                o.OnCompleted();
            return {};
        }
        int64_t id = state->nextId++;
        state->observers.push_back({id, o});
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock())
                std::erase_if(s->observers, [id](const Entry& e) { return e.id == id; });
        });
    }

    std::shared_ptr<State> _state{std::make_shared<State>()};
};

} // namespace engine::rx
