#pragma once

#include <array>
#include <cstring>
#include <typeinfo>

// A state routine: a method taking and returning nothing, bound to the object that owns it. Two
// are equal when they name the same method of the same object, however often the handle is made.
// Trivially copyable, so a state runner that copies them every frame allocates nothing.
class FsmState {
public:
    FsmState() = default;
    template <class C> FsmState(C* owner, void (C::*method)()) : _owner(owner), _type(&typeid(C))
    {
        static_assert(sizeof(method) <= sizeof(_method));
        if (!owner || !method) {
            _owner = nullptr;
            _type = nullptr;
            return;
        }
        std::memcpy(_method.data(), &method, sizeof(method));
        _invoke = [](const FsmState& s) {
            void (C::*m)() = nullptr;
            std::memcpy(&m, s._method.data(), sizeof(m));
            (static_cast<C*>(s._owner)->*m)();
        };
    }

    explicit operator bool() const { return _invoke != nullptr; }
    void operator()() const
    {
        if (_invoke)
            _invoke(*this);
    }

    bool operator==(const FsmState& other) const
    {
        if (!_invoke || !other._invoke)
            return !_invoke && !other._invoke;
        return _owner == other._owner && *_type == *other._type && _method == other._method;
    }

private:
    void* _owner{nullptr};
    const std::type_info* _type{nullptr};
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
    void (*_invoke)(const FsmState&){nullptr};
};
