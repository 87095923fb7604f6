#include "engine/rx/Subscription.h"

#include "engine/Component.h"
#include "engine/Signal.h"

#include <utility>

namespace engine::rx {

Subscription::Subscription(std::function<void()> dispose) : _state(std::make_shared<State>())
{
    if (dispose)
        _state->actions.push_back(std::move(dispose));
}

void Subscription::Dispose() const
{
    if (!_state || _state->disposed)
        return;
    _state->disposed = true;
    // Keep the state alive while the actions run: one of them may drop the last other handle.
    auto keep = _state;
    auto actions = std::exchange(keep->actions, {});
    for (auto& action : actions)
        action();
}

bool Subscription::IsDisposed() const
{
    return !_state || _state->disposed;
}

void Subscription::OnDispose(std::function<void()> action) const
{
    if (!action)
        return;
    if (IsDisposed()) {
        action();
        return;
    }
    _state->actions.push_back(std::move(action));
}

const Subscription& Subscription::AddTo(Component* component) const
{
    if (IsDisposed())
        return *this;
    if (!component || !component->IsAlive()) {
        Dispose();
        return *this;
    }
    // The component holds the handle: callers commonly drop theirs.
    auto connection =
        std::make_shared<Connection>(component->destroyed().Connect([self = *this] { self.Dispose(); }));
    OnDispose([connection] { connection->Disconnect(); });
    return *this;
}

} // namespace engine::rx
