#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

namespace engine {

// What a routine can wait for. A routine is a C++ coroutine returning `Routine`; it waits with
// `co_yield`, e.g. `co_yield WaitForSeconds{0.5f};`, `co_yield NextFrame{};`, or `co_yield other();`
// to run a nested routine to its end.
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds{0};
};
struct WaitForSecondsRealtime {
    float seconds{0};
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine;

// Names a started routine, for stopping it or waiting for it from another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(int64_t id) : _id(id) {}
    int64_t id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    int64_t _id{0};
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    using Wait = std::variant<std::monostate, NextFrame, WaitForEndOfFrame, WaitForSeconds,
                              WaitForSecondsRealtime, WaitUntil, WaitWhile, RoutineHandle>;

    struct promise_type {
        Wait wait;
        Handle nested; // a routine yielded by this one, to be run to its end first
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class W> std::suspend_always yield_value(W w) requires std::is_constructible_v<Wait, W>
        {
            wait = std::move(w);
            return {};
        }
        std::suspend_always yield_value(Routine&& inner)
        {
            wait = std::monostate{};
            nested = std::exchange(inner._handle, nullptr);
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (_handle)
            _handle.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, nullptr); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle{nullptr};
};

} // namespace engine
