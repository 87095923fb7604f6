#pragma once

#include "engine/Object.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// A weak handle to a plain (non-scene) object that hands it out through a `WeakFactory`. It reads as
// none once the owner is gone, so a queued callback or a late network answer can test it first.
template <class T> class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> WeakPtr(const WeakPtr<U>& other)
        : _ptr(other.Get()), _life(other.Get() ? other.lifeToken() : nullptr)
    {
    }

    T* Get() const { return (_life && _life->alive.load(std::memory_order_acquire)) ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

    void Reset()
    {
        _ptr = nullptr;
        _life.reset();
    }

    const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }

private:
    template <class> friend class WeakFactory;
    WeakPtr(T* ptr, std::shared_ptr<LifeToken> life) : _ptr(ptr), _life(std::move(life)) {}

    T* _ptr{nullptr};
    std::shared_ptr<LifeToken> _life;
};

// Gives out weak handles to its owner. Declare it as the owner's last member: members are destroyed
// in reverse order, so every handle reads as none before any other member of the owner goes away.
template <class T> class WeakFactory {
public:
    explicit WeakFactory(T* owner) : _owner(owner) {}
    ~WeakFactory() { InvalidateWeakPtrs(); }
    WeakFactory(const WeakFactory&) = delete;
    WeakFactory& operator=(const WeakFactory&) = delete;

    WeakPtr<T> GetWeakPtr() const { return WeakPtr<T>(_owner, _life); }

    // Handles given out so far read as none; later ones are live again. For dropping answers that
    // were asked for before a reset.
    void InvalidateWeakPtrs()
    {
        _life->alive.store(false, std::memory_order_release);
        _life = std::make_shared<LifeToken>();
    }

    bool HasWeakPtrs() const { return _life.use_count() > 1; }

private:
    T* _owner;
    std::shared_ptr<LifeToken> _life{std::make_shared<LifeToken>()};
};

} // namespace engine
