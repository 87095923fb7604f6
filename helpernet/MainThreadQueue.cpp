/*
 * Carries work from any thread to the frame loop through a shared list. Awake publishes the
 * registered instance's list and hooks Execute into the frame, DeferDone appends to the published
 * list, and OnDestroy withdraws both.
 */
#include "helpernet/MainThreadQueue.h"

#include "engine/Engine.h"

namespace ZarvoHelper {

void MainThreadQueue::DeferDone(Done done)
{
    // This copy keeps the list alive even if the queue is destroyed before the push below.
    std::shared_ptr<Pending> pending = _active.load(std::memory_order_acquire);
    if (!pending || !HasInstance()) {
        done();
        return;
    }
    std::lock_guard lock(pending->lock);
    pending->items.push_back(std::make_unique<DoneItem>(std::move(done)));
}

void MainThreadQueue::Add(std::unique_ptr<IEventItem> item)
{
    std::lock_guard lock(_pending->lock);
    _pending->items.push_back(std::move(item));
}

void MainThreadQueue::Execute()
{
    std::vector<std::unique_ptr<IEventItem>> items;
    {
        std::lock_guard lock(_pending->lock);
        if (_pending->items.empty())
            return;
        // Swapping empties the list under the lock, so an item may defer more work without
        // deadlock; that work waits for the next drain.
        items.swap(_pending->items);
    }
    for (auto& item : items) {
        try {
            item->Execute();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e, this);
        } catch (...) {
            engine::Debug::LogError("Unknown exception in a deferred item", this);
        }
    }
}

void MainThreadQueue::Awake()
{
    SceneSingleton<MainThreadQueue>::Awake();
    // The base Awake must run first, because a duplicate instance is recognised here and neither
    // publishes its list nor hooks the frame.
    if (Registered() != this)
        return;
    _active.store(_pending, std::memory_order_release);
    if (auto* engine = engine::Engine::Current())
        _hook = engine->AddFrameHook(engine::FramePhase::MainThread, [this] { Execute(); });
}

void MainThreadQueue::OnDestroy()
{
    if (Registered() == this) {
        _active.store(nullptr, std::memory_order_release);
        _hook.Disconnect();
    }
    SceneSingleton<MainThreadQueue>::OnDestroy();
}

} // namespace ZarvoHelper
