#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Component;
}

namespace engine::rx {

// A handle on a running subscription. Copies share one state; dropping a handle cancels nothing
// (as with requests that run on after their caller leaves), only Dispose does.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose);

    // Stops delivery and releases what the subscription holds. Safe to call more than once, and
    // from inside the subscription's own callbacks.
    void Dispose() const;
    bool IsDisposed() const;

    // Runs the action when the subscription is disposed (at once when it already is).
    void OnDispose(std::function<void()> action) const;

    // Disposes the subscription when the component is destroyed; returns *this for chaining.
    const Subscription& AddTo(Component* component) const;

private:
    struct State {
        std::vector<std::function<void()>> actions;
        bool disposed{false};
    };
    std::shared_ptr<State> _state;
};

} // namespace engine::rx
