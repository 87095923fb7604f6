/*
 * Runs callback-style tasks in order or with a bounded number in flight, and reports through one
 * final callback. Each call builds a heap-held run object that starts tasks from Run; a task's
 * completion callback re-enters Run to start the next. The two wrappers at the end only reshape
 * the error list that Execute reports.
 */
#include "helpernet/Async.h"

#include <stdexcept>

namespace ZarvoHelper {

namespace {

struct SeriesRun : std::enable_shared_from_this<SeriesRun> {
    Async::Tasks tasks;
    size_t taskIdx{0};
    Callback<NetError> done;

    void Run()
    {
        if (taskIdx >= tasks.size()) {
            done(std::nullopt);
            return;
        }
        // The starting function drops its pointer on return, so from then on the callbacks handed
        // to tasks are what keeps the run alive.
        auto self = shared_from_this();
        // The index moves on before the task is called, because a task may call back at once and
        // re-enter Run, which must then see the next task.
        tasks[taskIdx++]([self](std::optional<NetError> err) {
            if (err)
                self->done(std::move(err));
            else
                self->Run();
        });
    }
};

struct ExecuteRun : std::enable_shared_from_this<ExecuteRun> {
    Async::Tasks tasks;
    size_t next{0};
    int parallelTasks{0};
    int maxParallelTasks{1};
    bool stopOnError{false};
    bool failed{false};
    bool outOfTasks{false};
    std::optional<std::vector<NetError>> errs;
    std::function<void(std::optional<std::vector<NetError>>)> done;

    bool Stopped() const { return stopOnError && failed; }

    void Run()
    {
        // All tasks have been started; the completion that brings parallelTasks to 0 makes the
        // report.
        if (outOfTasks) {
            if (parallelTasks == 0)
                done(errs);
            return;
        }
        while (!Stopped() && parallelTasks < maxParallelTasks) {
            if (next >= tasks.size()) {
                outOfTasks = true;
                if (parallelTasks == 0)
                    done(errs);
                return;
            }
            // Counted before the call, since a task that finishes inside it reaches TaskDone,
            // which decrements, before the call returns.
            ++parallelTasks;
            auto self = shared_from_this();
            tasks[next++]([self](std::optional<NetError> err) { self->TaskDone(std::move(err)); });
            // A task finishing inside the call may have run the nested Run to the end. With one
            // such task and a limit of 1, the nested Run has already called done, and looping
            // again would call it twice.
            if (outOfTasks)
                return;
        }
    }

    void TaskDone(std::optional<NetError> err)
    {
        --parallelTasks;
        // The first error was already reported, so results of tasks still in flight are dropped.
        if (Stopped())
            return;
        if (err) {
            failed = true;
            if (!errs)
                errs.emplace();
            errs->push_back(std::move(*err));
            if (stopOnError) {
                done(errs);
                return;
            }
        }
        Run();
    }
};

} // namespace

void Async::Series(Tasks tasks, Callback<NetError> done)
{
    auto run = std::make_shared<SeriesRun>();
    run->tasks = std::move(tasks);
    run->done = std::move(done);
    run->Run();
}

void Async::Execute(Tasks tasks, int maxParallelTasks, bool stopOnError,
                    std::function<void(std::optional<std::vector<NetError>>)> done)
{
    if (maxParallelTasks < 1)
        throw std::invalid_argument("maxParallelTasks must be at least 1");
    auto run = std::make_shared<ExecuteRun>();
    run->tasks = std::move(tasks);
    run->maxParallelTasks = maxParallelTasks;
    run->stopOnError = stopOnError;
    run->done = std::move(done);
    run->Run();
}

void Async::ExecuteAndStopOnError(Tasks tasks, int maxParallelTasks, Callback<NetError> callback)
{
    Execute(std::move(tasks), maxParallelTasks, true, [callback](std::optional<std::vector<NetError>> errs) {
        if (!callback)
            return;
        if (errs && !errs->empty())
            callback(errs->front());
        else
            callback(std::nullopt);
    });
}

void Async::ExecuteAndDontStopOnError(Tasks tasks, int maxParallelTasks, Callback<std::vector<NetError>> callback)
{
    Execute(std::move(tasks), maxParallelTasks, false, [callback](std::optional<std::vector<NetError>> errs) {
        if (callback)
            callback(std::move(errs));
    });
}

} // namespace ZarvoHelper
