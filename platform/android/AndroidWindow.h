#pragma once

#include "engine/Signal.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

// Stand-in for the current activity's window and decor view. Work posted to the UI thread waits
// in a queue, like the real UI thread would run it later, and runs inside the next frame of the
// engine that was current when it was posted (a MainThread hook), so the frame's exception guard
// covers it; without an engine it waits for a drain by hand. Every window call is recorded.
class AndroidWindow {
public:
    // From the main loop: the first post under an engine connects the queue to its frames.
    void RunOnUiThread(std::function<void()> work);
    // Runs the queued work in order, each step guarded; returns how many ran.
    size_t DrainUiThread();
    // Drains the queue in the engine's MainThread phase from now on (once per engine).
    void DrainInFrames(engine::Engine& engine);
    size_t PendingUiWork() const;

    void setFlags(int32_t flags, int32_t mask);
    void setSystemUiVisibility(int32_t visibility);
    void setStatusBarColor(int32_t argb);
    void setNavigationBarColor(int32_t argb);

    int32_t flags() const;
    int32_t systemUiVisibility() const;
    int32_t statusBarColor() const;
    int32_t navigationBarColor() const;
    // "setFlags(0x...)", "setSystemUiVisibility(0x...)", "setStatusBarColor(0x...)", ...
    std::vector<std::string> calls() const;

    // The intent that opens the system Wi-Fi settings; recorded, since nothing here can open it.
    void StartActivity(std::string action);
    std::vector<std::string> startedActivities() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _queue;
    int32_t _flags{0};
    int32_t _visibility{0};
    int32_t _statusBarColor{0};
    int32_t _navigationBarColor{0};
    std::vector<std::string> _calls;
    std::vector<std::string> _activities;
    // The engine whose frames drain the queue, told apart by a token that lives with it.
    std::weak_ptr<void> _drainingEngine;
    engine::Connection _drainHook;
};

} // namespace platform
