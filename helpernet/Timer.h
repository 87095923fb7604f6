#pragma once

#include "helpernet/Callback.h"

#include <memory>
#include <thread>

namespace ZarvoHelper {

// A repeating or one-shot timer whose method runs on worker threads, never on the main loop. An
// elapse does not wait for the previous call to end, so calls may overlap. Disposing (or
// destroying) the handle stops it and waits for calls in flight, so no call outlives the handle;
// disposed from inside its own call it stops without waiting.
class Timer {
public:
    // Throws std::invalid_argument for a period of zero or less.
    Timer(Done method, int periodMilliseconds, bool repeat);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Dispose();

private:
    struct State;
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
    std::thread _ticker;
};

} // namespace ZarvoHelper
