#include "app/RealTimeLoop.h"

#include "engine/Engine.h"
#include "platform/Device.h"
#include "platform/http/HttpClient.h"

#include <algorithm>
#include <thread>

RealTimeLoop::RealTimeLoop(engine::Engine& engine, platform::Device& device) : _engine(engine)
{
    // Work the app posted to the UI thread runs inside each frame, under its exception guard.
    device.window().DrainInFrames(_engine);
}

void RealTimeLoop::Frame(const std::function<void(Clock::time_point due)>& idle)
{
    auto start = Clock::now();
    _engine.RunFrame(std::chrono::duration<double>(start - _last).count());
    _last = start;
    if (_afterFrame)
        _afterFrame();
    const auto end = Clock::now();
    ++_record.frames;
    _record.longest = std::max(_record.longest, end - start);

    int rate = std::max(1, _engine.application().targetFrameRate);
    auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (due <= end)
        return;
    // The network keeps receiving while the loop waits; what arrived is delivered next frame.
    auto& client = platform::http::HttpClient::Current();
    if (idle)
        idle(due);
    else
        client.Service(due);
    // An ended exchange is delivered by a frame at once, so a chain of requests goes at the
    // network's pace; a few such frames in a row at most, then the frame rate holds again.
    if (client.deliveryDue() && _earlyFrames < kMostEarlyFrames) {
        ++_earlyFrames;
        return;
    }
    _earlyFrames = 0;
    // Input wakes the wait early; the next frame still keeps to the frame rate. A wait that went
    // to its end leaves nothing to sleep here (no system call once the time has passed).
    std::this_thread::sleep_until(due);
}

namespace {

// Seconds past what the clock can hold would overflow the conversion: such a wait ends at the
// clock's last instant instead.
RealTimeLoop::Clock::time_point DeadlineAfter(double seconds)
{
    using Clock = RealTimeLoop::Clock;
    const auto now = Clock::now();
    const double room = std::chrono::duration<double>(Clock::time_point::max() - now).count();
    if (!(seconds < room))
        return Clock::time_point::max();
    if (!(seconds > 0))
        return now;
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

void RealTimeLoop::RunFor(double seconds)
{
    auto end = DeadlineAfter(seconds);
    do
        Frame();
    while (Clock::now() < end && !quitRequested());
}

bool RealTimeLoop::RunUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    auto end = DeadlineAfter(timeoutSeconds);
    while (!done()) {
        if (Clock::now() >= end || quitRequested())
            return false;
        Frame();
    }
    return true;
}

bool RealTimeLoop::quitRequested() const
{
    return _engine.quitRequested();
}
