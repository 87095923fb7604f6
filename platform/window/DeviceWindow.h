#pragma once

#include "engine/Signal.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The device's screen on a desktop: a resizable SDL window that shows the frame buffer scaled to
// fit with the screen's aspect (black bars around it), and takes the mouse as one finger, the
// wheel as a scroll of the list under the pointer, typed and composed text for the focused input
// field, Backspace and Enter as a phone keyboard's, and Escape as the device's back key (which, as a
// phone's, first only puts the keyboard away while a field is being edited). Events
// are taken and the picture shown between the engine's frames (PumpEvents, Present); the screen
// size stays the app's. SDL stays inside this folder.
class DeviceWindow {
public:
    // The window, or none with the reason (no display).
    static std::unique_ptr<DeviceWindow> Open(std::string& error);
    ~DeviceWindow();
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    // Turns the window's waiting events into the engine's input; touches reach the app in its
    // next frame, text at once. Outside a frame.
    void PumpEvents();
    // Asks the renderer for the frame and shows it when it differs from the one shown (or the
    // window needs repainting); true when it showed one. Nothing is asked while minimised.
    bool Present();

    // The device's back key (Escape) and the window's close button.
    engine::Signal<>& backPressed() { return _backPressed; }
    engine::Signal<>& closeRequested() { return _closeRequested; }

    // Where a screen point (y up) lies in the window, and back: none outside the picture.
    engine::Vector2 WindowPoint(engine::Vector2 screen) const;
    std::optional<engine::Vector2> ScreenPoint(float windowX, float windowY) const;
    // The window's pixels as last shown (RGBA, rows top to bottom) and their size.
    std::vector<uint8_t> ReadShown(int& width, int& height) const;
    int presentCount() const { return _presents; }

private:
    struct Sdl;
    DeviceWindow();
    struct Picture {
        float x, y, width, height;
    };
    Picture PictureRect() const;
    std::optional<engine::Vector2> ClampedScreenPoint(float windowX, float windowY) const;
    void Scroll(engine::Vector2 screen, float notches);
    void TypeText(const char* utf8);
    void Compose(const char* utf8);
    void Key(int keycode);
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);

    std::unique_ptr<Sdl> _sdl;
    bool _pressed{false};
    bool _repaint{true};
    bool _minimised{false};
    // A release that came in the same batch as its press waits for the next one, so the app
    // sees the finger down for at least a frame.
    std::optional<engine::Vector2> _deferredRelease;
    bool _pressedThisPump{false};
    static constexpr int kMostSkippedFrames = 10;
    uint64_t _shownRevision{0};
    int _unchanged{0};
    int _skip{0};
    int _presents{0};
    engine::Signal<> _backPressed;
    engine::Signal<> _closeRequested;
};

} // namespace platform
