#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {
class Engine;
}

namespace platform {

// Work that would hold up the frame (extracting an archive, parsing a large answer) runs here, on
// a thread of its own, and its result comes back on the main loop in the MainThread phase of a
// later frame. The work must touch nothing the main loop uses; it gets copies and returns a
// value. One set per engine: when the engine ends it waits for the work in flight, whose results
// are then dropped.
class BackgroundTasks {
public:
    explicit BackgroundTasks(engine::Engine& engine) : _engine(engine) {}
    ~BackgroundTasks();
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;

    // The set of the current engine. Throws when no engine runs.
    static BackgroundTasks& Current();

    // Runs `work` on another thread, then `done` with its result on the main loop. `done` checks
    // its own owner is still there.
    template <class Result> void Run(std::function<Result()> work, std::function<void(Result)> done)
    {
        auto result = std::make_shared<std::optional<Result>>();
        Start([work = std::move(work), result] { result->emplace(work()); },
              [done = std::move(done), result] {
                  if (*result)
                      done(std::move(**result));
              });
    }

    size_t running() const;

private:
    void Start(std::function<void()> work, std::function<void()> done);
    void JoinFinished();

    struct Task {
        std::thread thread;
        bool finished{false};
    };
    engine::Engine& _engine;
    mutable std::mutex _mutex;
    std::list<Task> _tasks;
};

} // namespace platform
