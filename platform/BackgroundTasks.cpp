#include "platform/BackgroundTasks.h"

#include "engine/Engine.h"

#include <stdexcept>

namespace platform {

BackgroundTasks& BackgroundTasks::Current()
{
    auto* engine = engine::Engine::Current();
    if (!engine)
        throw std::logic_error("Background work needs a running engine");
    return engine->Extension<BackgroundTasks>();
}

BackgroundTasks::~BackgroundTasks()
{
    // The engine's objects are gone by now; what the work posts is never run.
    std::list<Task> tasks;
    {
        std::lock_guard lock(_mutex);
        tasks.swap(_tasks);
    }
    for (auto& task : tasks)
        if (task.thread.joinable())
            task.thread.join();
}

size_t BackgroundTasks::running() const
{
    std::lock_guard lock(_mutex);
    size_t count = 0;
    for (const auto& task : _tasks)
        count += task.finished ? 0 : 1;
    return count;
}

void BackgroundTasks::JoinFinished()
{
    std::list<Task> finished;
    {
        std::lock_guard lock(_mutex);
        for (auto it = _tasks.begin(); it != _tasks.end();) {
            auto next = std::next(it);
            if (it->finished)
                finished.splice(finished.end(), _tasks, it);
            it = next;
        }
    }
    for (auto& task : finished)
        task.thread.join();
}

void BackgroundTasks::Start(std::function<void()> work, std::function<void()> done)
{
    JoinFinished();
    std::lock_guard lock(_mutex);
    auto& task = _tasks.emplace_back();
    auto* engine = &_engine;
    task.thread =
        std::thread([this, engine, &task, work = std::move(work), done = std::move(done)]() mutable {
            try {
                work();
            } catch (...) {
                // The work reports its own failures in its result; nothing may escape a thread.
                done = nullptr;
            }
            // What the work holds is freed here, before the task counts as finished: the main
            // loop joins finished tasks when it starts one, and must not wait for the freeing.
            work = nullptr;
            if (done)
                engine->Post(std::move(done));
            std::lock_guard finishing(_mutex);
            task.finished = true;
        });
}

} // namespace platform
