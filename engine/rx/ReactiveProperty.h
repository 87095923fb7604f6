#pragma once

#include "engine/rx/Subject.h"

#include <concepts>
#include <utility>

namespace engine::rx {

// A value that tells its observers when it changes; a new subscriber first gets the current
// value. Setting a value equal to the current one notifies nobody. Compared by identity when
// used as a key: it is neither copyable nor movable.
template <class T> class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : _value(std::move(initial)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return _value; }
    void SetValue(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (value == _value)
                return;
        }
        _value = std::move(value);
        _changed.OnNext(_value);
    }
    // Notifies even when the value is unchanged.
    void SetValueAndForceNotify(T value)
    {
        _value = std::move(value);
        _changed.OnNext(_value);
    }

    bool HasObservers() const { return _changed.HasObservers(); }

    // The current value at once, then every change.
    Observable<T> AsObservable() const
    {
        const ReactiveProperty* self = this;
        auto changes = _changed.AsObservable();
        auto life = _life;
        return Observable<T>::Create([self, changes, life](const Observer<T>& o) {
            if (!*life) {
                o.OnCompleted();
                return Subscription{};
            }
            o.OnNext(self->_value);
            return changes.Subscribe(o);
        });
    }
    // Only the changes, without the current value first.
    Observable<T> Changes() const { return _changed.AsObservable(); }

    Subscription Subscribe(typename Observer<T>::OnNextFn onNext,
                           typename Observer<T>::OnErrorFn onError = {},
                           typename Observer<T>::OnCompletedFn onCompleted = {}) const
    {
        return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

    ~ReactiveProperty()
    {
        *_life = false;
        _changed.OnCompleted();
    }

private:
    T _value{};
    Subject<T> _changed;
    // Streams made from the property may outlive it; they read the value only while it lives.
    std::shared_ptr<bool> _life{std::make_shared<bool>(true)};
};

} // namespace engine::rx
