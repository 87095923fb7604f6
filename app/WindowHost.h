#pragma once

#include "engine/Signal.h"

#include <memory>
#include <string>

class DeviceConsole;
class RealTimeLoop;
namespace platform {
class AudioOutput;
class DeviceWindow;
} // namespace platform

// The device window and the speaker beside the console: after each frame the window's events go
// to the app and a new frame is shown, and the speaker is topped up. Escape takes the console's
// back road; closing the window quits as `quit` does.
class WindowHost {
public:
    // None with the reason when no window can open.
    static std::unique_ptr<WindowHost> Open(RealTimeLoop& loop, DeviceConsole& console, std::string& error);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    platform::DeviceWindow& window() { return *_window; }
    // Why there is no sound (empty when there is).
    const std::string& soundError() const;

private:
    WindowHost(RealTimeLoop& loop, DeviceConsole& console);
    void AfterFrame();

    RealTimeLoop& _loop;
    DeviceConsole& _console;
    std::unique_ptr<platform::DeviceWindow> _window;
    std::unique_ptr<platform::AudioOutput> _audio;
    engine::Connection _back;
    engine::Connection _close;
    bool _backDue{false};
    // The back key's touch runs frames of its own, which must not take events again meanwhile.
    bool _handling{false};
};
