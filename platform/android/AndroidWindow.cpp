/*
 * Queues work for a pretend UI thread and keeps the window's state beside a record of the calls
 * made on it. RunOnUiThread stores the work and ties the queue to the current engine through
 * DrainInFrames; the frame hook then empties it with DrainUiThread. One mutex covers the queue,
 * the values and the records, but it is not held while work runs.
 */
#include "platform/android/AndroidWindow.h"

#include "engine/Engine.h"

#include <cstdio>

namespace platform {

namespace {

// Lives and dies with its engine, so a new engine at the old one's address is not taken for it.
struct EngineToken {
    std::shared_ptr<int> token{std::make_shared<int>()};
};

std::string Call(const char* name, int32_t value)
{
    // The longest name passed here has 21 characters, so the text needs 34 bytes with its
    // terminator. The unsigned cast prints -1 as 0xffffffff.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s(0x%x)", name, static_cast<unsigned>(value));
    return buffer;
}

} // namespace

void AndroidWindow::RunOnUiThread(std::function<void()> work)
{
    {
        std::lock_guard lock{_mutex};
        _queue.push_back(std::move(work));
    }
    if (auto* engine = engine::Engine::Current())
        DrainInFrames(*engine);
}

void AndroidWindow::DrainInFrames(engine::Engine& engine)
{
    const auto& token = engine.Extension<EngineToken>().token;
    // An ended engine leaves the weak pointer empty, which never equals a live token, so the next
    // engine gets a hook of its own.
    if (_drainingEngine.lock() == token)
        return;
    _drainingEngine = token;
    _drainHook = engine.AddFrameHook(engine::FramePhase::MainThread, [this] { DrainUiThread(); });
}

size_t AndroidWindow::DrainUiThread()
{
    size_t ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            // The lock ends before the work runs, so work may post more or call the window without
            // a deadlock; what it posts runs in this same drain.
            std::lock_guard lock{_mutex};
            if (_queue.empty())
                return ran;
            work = std::move(_queue.front());
            _queue.pop_front();
        }
        engine::Engine::Guard(nullptr, work);
        ++ran;
    }
}

size_t AndroidWindow::PendingUiWork() const
{
    std::lock_guard lock{_mutex};
    return _queue.size();
}

void AndroidWindow::setFlags(int32_t flags, int32_t mask)
{
    std::lock_guard lock{_mutex};
    // Only bits in the mask change: 0x3 with flags 0x4 and mask 0x6 gives 0x1 | 0x4 = 0x5.
    _flags = (_flags & ~mask) | (flags & mask);
    _calls.push_back(Call("setFlags", flags));
}

void AndroidWindow::setSystemUiVisibility(int32_t visibility)
{
    std::lock_guard lock{_mutex};
    _visibility = visibility;
    _calls.push_back(Call("setSystemUiVisibility", visibility));
}

void AndroidWindow::setStatusBarColor(int32_t argb)
{
    std::lock_guard lock{_mutex};
    _statusBarColor = argb;
    _calls.push_back(Call("setStatusBarColor", argb));
}

void AndroidWindow::setNavigationBarColor(int32_t argb)
{
    std::lock_guard lock{_mutex};
    _navigationBarColor = argb;
    _calls.push_back(Call("setNavigationBarColor", argb));
}

int32_t AndroidWindow::flags() const
{
    std::lock_guard lock{_mutex};
    return _flags;
}

int32_t AndroidWindow::systemUiVisibility() const
{
    std::lock_guard lock{_mutex};
    return _visibility;
}

int32_t AndroidWindow::statusBarColor() const
{
    std::lock_guard lock{_mutex};
    return _statusBarColor;
}

int32_t AndroidWindow::navigationBarColor() const
{
    std::lock_guard lock{_mutex};
    return _navigationBarColor;
}

std::vector<std::string> AndroidWindow::calls() const
{
    std::lock_guard lock{_mutex};
    return _calls;
}

void AndroidWindow::StartActivity(std::string action)
{
    std::lock_guard lock{_mutex};
    _activities.push_back(std::move(action));
}

std::vector<std::string> AndroidWindow::startedActivities() const
{
    std::lock_guard lock{_mutex};
    return _activities;
}

} // namespace platform
