#pragma once

#include "helpernet/Callback.h"
#include "helpernet/NetError.h"
#include "helpernet/Timer.h"

#include <functional>
#include <memory>
#include <vector>

namespace ZarvoHelper {

// Runs callback tasks one after another or several at a time, with one report when all are done.
// A run's callbacks must arrive one at a time (one thread, or through MainThreadQueue).
class Async {
public:
    using Task = std::function<void(Callback<NetError>)>;
    using Tasks = std::vector<Task>;

    static void Series(Tasks tasks, Callback<NetError> done);
    // Throws std::invalid_argument for a limit below 1, which could never report.
    static void Execute(Tasks tasks, int maxParallelTasks, bool stopOnError,
                        std::function<void(std::optional<std::vector<NetError>>)> done);
    static void ExecuteAndStopOnError(Tasks tasks, int maxParallelTasks, Callback<NetError> callback);
    static void ExecuteAndDontStopOnError(Tasks tasks, int maxParallelTasks,
                                          Callback<std::vector<NetError>> callback);
    static void ParallelAndStopOnError(Tasks tasks, Callback<NetError> cb)
    {
        ExecuteAndStopOnError(std::move(tasks), 10, std::move(cb));
    }
    static void ParallelAndDontStopOnError(Tasks tasks, Callback<std::vector<NetError>> cb)
    {
        ExecuteAndDontStopOnError(std::move(tasks), 10, std::move(cb));
    }
    static void SeriesAndStopOnError(Tasks tasks, Callback<NetError> cb)
    {
        ExecuteAndStopOnError(std::move(tasks), 1, std::move(cb));
    }
    static void SeriesAndDontStopOnError(Tasks tasks, Callback<std::vector<NetError>> cb)
    {
        ExecuteAndDontStopOnError(std::move(tasks), 1, std::move(cb));
    }

    // A repeating timer calling method on a worker thread at every elapse; disposing the handle
    // stops it. Throws std::invalid_argument for a delay of zero or less.
    static std::unique_ptr<Timer> SetInterval(Done method, int delayInMilliseconds)
    {
        return std::make_unique<Timer>(std::move(method), delayInMilliseconds, true);
    }
    // The same timer, firing once after the delay.
    static std::unique_ptr<Timer> SetTimeout(Done method, int delayInMilliseconds)
    {
        return std::make_unique<Timer>(std::move(method), delayInMilliseconds, false);
    }
};

} // namespace ZarvoHelper
