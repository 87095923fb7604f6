#pragma once

#include "engine/Signal.h"
#include "helpernet/MainThreadQueue.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ZarvoHelper {

// An event whose raise is delivered through MainThreadQueue at its next drain (at once when no
// queue is registered). A raise goes to the listeners attached at that moment; a listener that
// disconnects before the delivery is not called, and nothing is delivered once the event (with
// the object that owns it) is gone, so no callback outlives its owner.
template <class S, class A> class DeferredEvent {
public:
    using Handler = std::function<void(S sender, const A& args)>;

    DeferredEvent() = default;
    DeferredEvent(const DeferredEvent&) = delete;
    DeferredEvent& operator=(const DeferredEvent&) = delete;

    [[nodiscard]] engine::Connection Connect(Handler handler)
    {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        _slots->push_back(slot);
        std::weak_ptr<Slots> slots = _slots;
        return engine::Connection([slots, slot] {
            slot->connected = false;
            if (auto list = slots.lock())
                std::erase(*list, slot);
        });
    }

    bool HasListeners() const { return !_slots->empty(); }

    // Defers the call; nothing is deferred without listeners.
    void Raise(S sender, A args) const
    {
        if (_slots->empty())
            return;
        std::weak_ptr<Slots> owner = _slots;
        MainThreadQueue::DeferDone(
            [owner, listeners = *_slots, sender = std::move(sender), args = std::move(args)] {
                if (owner.expired())
                    return;
                for (const auto& slot : listeners)
                    if (slot->connected)
                        slot->handler(sender, args);
            });
    }

private:
    struct Slot {
        Handler handler;
        bool connected;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;
    std::shared_ptr<Slots> _slots{std::make_shared<Slots>()};
};

} // namespace ZarvoHelper
