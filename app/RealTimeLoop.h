#pragma once

#include <chrono>
#include <functional>
#include <utility>

namespace engine {
class Engine;
}
namespace platform {
class Device;
}

// Drives the engine in real time at its target frame rate: each frame gets the measured time since
// the last one, and between frames the network is serviced while the loop waits; an exchange that
// ends there has its frame at once. The device window's UI-thread queue drains in the frames'
// MainThread phase.
class RealTimeLoop {
public:
    using Clock = std::chrono::steady_clock;

    RealTimeLoop(engine::Engine& engine, platform::Device& device);

    // One frame, then the wait until the next one is due. `idle` (when given) does the waiting
    // instead, up to the time the next frame is due; the console waits on its input there,
    // servicing the network as HttpClient::Service does. With nothing to receive the wait is one
    // sleep, so an idle loop wakes once a frame.
    void Frame(const std::function<void(Clock::time_point due)>& idle = {});
    void RunFor(double seconds);
    // Frames until the predicate holds (checked before each frame); false after the time-out or
    // when the app asked to quit.
    bool RunUntil(const std::function<bool()>& done, double timeoutSeconds);
    bool quitRequested() const;
    // Runs after every frame, outside it (the window takes its events and shows the frame there).
    void SetAfterFrame(std::function<void()> afterFrame) { _afterFrame = std::move(afterFrame); }

    // The frames since the last call and the longest of them (the engine's frame and the step
    // after it), so a benchmark can ask what a load or a touch cost the frame rate; the record
    // starts again.
    struct FrameRecord {
        int frames{0};
        Clock::duration longest{};
    };
    FrameRecord TakeFrameRecord() { return std::exchange(_record, {}); }

private:
    // Frames run at once for what the network delivered, in a row, before a wait is kept again.
    static constexpr int kMostEarlyFrames = 8;

    engine::Engine& _engine;
    Clock::time_point _last{Clock::now()};
    int _earlyFrames{0};
    std::function<void()> _afterFrame;
    FrameRecord _record;
};
