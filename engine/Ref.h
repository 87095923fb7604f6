#pragma once

#include "engine/Object.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Thrown when code dereferences a handle whose target was destroyed. The frame loop catches it
// like any other callback failure.
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A weak handle to a scene object or component (or an interface a component implements). It reads as none once the target is destroyed,
// so stored references never dangle.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (!target)
            return;
        // Interfaces implemented by components are reached through a cross cast.
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            object = static_cast<const Object*>(target);
        else
            object = dynamic_cast<const Object*>(target);
        if (object) {
            _ptr = target;
            _life = object->lifeToken();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (_life && _life->alive.load(std::memory_order_acquire)) ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset()
    {
        _ptr = nullptr;
        _life.reset();
    }

    // The liveness token alone: safe to read from other threads.
    const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }

private:
    T* Checked() const
    {
        T* p = Get();
        if (!p)
            throw MissingReferenceException("The object has been destroyed or was never set.");
        return p;
    }

    T* _ptr{nullptr};
    std::shared_ptr<LifeToken> _life;
};

template <class T> Ref(T*) -> Ref<T>;

} // namespace engine
