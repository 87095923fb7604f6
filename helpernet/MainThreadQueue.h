#pragma once

#include "helpernet/Callback.h"
#include "helpernet/IEventItem.h"

#include "engine/Signal.h"
#include "foundation/SceneSingleton.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace ZarvoHelper {

// Hands work from any thread to the main loop: deferred items run once per frame, in the order
// deferred. Without a registered queue, deferring runs the work at once on the calling thread.
// An item that throws is logged and the rest of the drain goes on.
class MainThreadQueue : public SceneSingleton<MainThreadQueue> {
public:
    static void DeferDone(Done done);
    template <class S, class A> static void DeferEvent(std::function<void(S, A)> handler, S sender, A args)
    {
        DeferDone([handler = std::move(handler), sender = std::move(sender), args = std::move(args)]() mutable {
            handler(sender, args);
        });
    }
    template <class... T> static void DeferCallback(std::type_identity_t<Callback<T...>> callback,
                              std::type_identity_t<std::optional<T>>... values)
    {
        DeferDone([callback = std::move(callback), ... values = std::move(values)]() mutable {
            callback(std::move(values)...);
        });
    }

    void Add(std::unique_ptr<IEventItem> item);
    // The drain: takes the waiting items and runs them outside the lock.
    void Execute();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Pending {
        std::mutex lock;
        std::vector<std::unique_ptr<IEventItem>> items;
    };

    // The registered queue's list, readable from any thread; items added after the queue is
    // gone land in a list nobody drains, as items of a destroyed queue never run.
    inline static std::atomic<std::shared_ptr<Pending>> _active;

    std::shared_ptr<Pending> _pending{std::make_shared<Pending>()};
    engine::Connection _hook;
};

} // namespace ZarvoHelper
