/*
 * Runs a method after a delay, once or repeatedly. The constructor starts a ticker thread that
 * sleeps until the next due time or a stop, and starts each elapse as its own async task. The
 * ticker, the tasks and the handle share one State, whose lock guards the stop flag and the list
 * of threads now inside a call. Dispose sets the flag, wakes the ticker and joins it, or detaches
 * it when called from such a thread.
 */
#include "helpernet/Timer.h"

#include "helpernet/K4Logs.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace ZarvoHelper {

struct Timer::State {
    Done method;
    std::chrono::milliseconds period;
    bool repeat{false};
    std::mutex lock;
    std::condition_variable wake;
    bool stopped{false};
    std::vector<std::thread::id> callers; // threads inside a call now
};

Timer::Timer(Done method, int periodMilliseconds, bool repeat)
{
    if (periodMilliseconds <= 0)
        throw std::invalid_argument("The timer's delay must be greater than zero");
    if (!method)
        throw std::invalid_argument("A timer needs a method");
    _state = std::make_shared<State>();
    _state->method = std::move(method);
    _state->period = std::chrono::milliseconds(periodMilliseconds);
    _state->repeat = repeat;
    // Started last, since Run reads the state at once. The ticker holds its own shared pointer, so
    // the state outlives the handle when the thread is detached.
    _ticker = std::thread(&Timer::Run, _state);
}

Timer::~Timer()
{
    Dispose();
}

void Timer::Dispose()
{
    if (!_state)
        return;
    bool fromInsideACall = false;
    {
        std::lock_guard guard(_state->lock);
        // Set under the lock, so the ticker cannot miss the wake between testing the flag and
        // going to sleep.
        _state->stopped = true;
        for (auto id : _state->callers)
            fromInsideACall = fromInsideACall || id == std::this_thread::get_id();
    }
    _state->wake.notify_all();
    // The ticker waits for the calls in flight; a call cannot wait for itself.
    if (_ticker.joinable()) {
        if (fromInsideACall)
            _ticker.detach();
        else
            _ticker.join();
    }
    // An empty state makes a second Dispose return at once, as when the destructor follows an
    // explicit call.
    _state.reset();
}

void Timer::Run(std::shared_ptr<State> state)
{
    std::vector<std::future<void>> calls;
    auto next = std::chrono::steady_clock::now() + state->period;
    for (;;) {
        {
            std::unique_lock guard(state->lock);
            if (state->wake.wait_until(guard, next, [&] { return state->stopped; }))
                break;
        }
        // Counted from the planned time, not from now, so delays do not add up: with a period of
        // 100 ms, a wake at 103 ms is still followed by one due at 200.
        next += state->period;
        // Drops the futures of finished calls, which would otherwise pile up while a repeating
        // timer runs.
        std::erase_if(calls, [](std::future<void>& f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        calls.push_back(std::async(std::launch::async, [state] {
            {
                std::lock_guard guard(state->lock);
                // Registered before the method runs, so a Dispose made inside it finds its own
                // thread.
                state->callers.push_back(std::this_thread::get_id());
            }
            try {
                state->method();
            } catch (const std::exception& e) {
                K4Logs::Get().Default->Error(e);
            } catch (...) {
                K4Logs::Get().Default->Error("A timer's method failed");
            }
            std::lock_guard guard(state->lock);
            std::erase(state->callers, std::this_thread::get_id());
        }));
        if (!state->repeat)
            break;
    }
    for (auto& call : calls)
        call.wait();
}

} // namespace ZarvoHelper
