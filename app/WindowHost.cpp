/*
 * Ties the window and the speaker to the frame loop: after each frame a callback tops up the
 * sound, takes window events and presents the picture. A back press only sets a flag, which the
 * callback hands to the console once event pumping has returned. The loop holds a raw pointer to
 * the host, so the destructor withdraws the callback.
 */
#include "app/WindowHost.h"

#include "app/RealTimeLoop.h"
#include "app/console/DeviceConsole.h"
#include "engine/Application.h"
#include "platform/window/AudioOutput.h"
#include "platform/window/DeviceWindow.h"

WindowHost::WindowHost(RealTimeLoop& loop, DeviceConsole& console) : _loop(loop), _console(console) {}

WindowHost::~WindowHost()
{
    _loop.SetAfterFrame({});
}

std::unique_ptr<WindowHost> WindowHost::Open(RealTimeLoop& loop, DeviceConsole& console, std::string& error)
{
    auto window = platform::DeviceWindow::Open(error);
    if (!window)
        return nullptr;
    std::unique_ptr<WindowHost> host(new WindowHost(loop, console));
    host->_window = std::move(window);
    host->_audio = std::make_unique<platform::AudioOutput>();
    WindowHost* self = host.get();
    host->_back = self->_window->backPressed().Connect([self] { self->_backDue = true; });
    host->_close = self->_window->closeRequested().Connect([] { engine::Application::Quit(); });
    loop.SetAfterFrame([self] { self->AfterFrame(); });
    return host;
}

const std::string& WindowHost::soundError() const
{
    return _audio->error();
}

void WindowHost::AfterFrame()
{
    _audio->Pump();
    if (!_handling) {
        _handling = true;
        _window->PumpEvents();
        // Cleared before the press is handled, so one press acts once.
        if (std::exchange(_backDue, false))
            _console.PressBack();
        _handling = false;
    }
    _window->Present();
}
