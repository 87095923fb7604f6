#pragma once

#include "engine/WeakFactory.h"
#include "platform/android/AndroidWindow.h"

#include <atomic>
#include <cstdint>

namespace Tobrenth::Core::Native {

// Puts the status and navigation bars into overlay states, dims and colours them. The states
// become one window-flag word and one system-UI-visibility word, each posted to the UI thread
// only when it changed. The UI-thread steps read the words when they run, so the latest value
// wins; the words are atomics because that thread reads what the main loop writes. A step still
// queued when the bridge goes does nothing.
class Android {
public:
    enum class OverlayState : int32_t {
        Unknown = 0,
        Visible = 1,
        VisibleOverContent = 2,
        TranslucentOverContent = 3,
        Hidden = 4
    };

    static constexpr int32_t WINDOW_FLAG_FULLSCREEN = 0x400;
    static constexpr int32_t WINDOW_FLAG_FORCE_NOT_FULLSCREEN = 0x800;
    static constexpr int32_t WINDOW_FLAG_LAYOUT_IN_SCREEN = 0x100;
    static constexpr int32_t WINDOW_FLAG_TRANSLUCENT_STATUS = 0x4000000;
    static constexpr int32_t WINDOW_FLAG_TRANSLUCENT_NAVIGATION = 0x8000000;
    static constexpr int32_t WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS = INT32_MIN; // 0x80000000
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_VISIBLE = 0;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_LOW_PROFILE = 1;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_HIDE_NAVIGATION = 2;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_FULLSCREEN = 4;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE = 0x100;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 0x200;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 0x400;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_IMMERSIVE = 0x800;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 0x1000;
    static constexpr int32_t DEFAULT_BACKGROUND_COLOR = 0;
    static constexpr const char* UI_THREAD_METHOD = "runOnUiThread";

    // Set up on creation: the colours are posted once, with their start value 0.
    explicit Android(platform::AndroidWindow& window);

    OverlayState StatusBarState() const { return _statusBarState; }
    void SetStatusBarState(OverlayState value) { UpdateProperty(_statusBarState, value, false); }
    OverlayState NavigationBarState() const { return _navigationBarState; }
    void SetNavigationBarState(OverlayState value) { UpdateProperty(_navigationBarState, value, false); }
    bool Dimmed() const { return _dimmed; }
    void SetDimmed(bool value) { UpdateProperty(_dimmed, value, false); }
    int32_t StatusBarColor() const { return _statusBarColor; }
    void SetStatusBarColor(int32_t argb) { UpdateAtomic(_statusBarColor, argb, true); }
    int32_t NavigationBarColor() const { return _navigationBarColor; }
    void SetNavigationBarColor(int32_t argb) { UpdateAtomic(_navigationBarColor, argb, true); }

    int32_t flagsValue() const { return _flagsValue; }
    int32_t systemUiVisibilityValue() const { return _systemUiVisibilityValue; }

private:
    template <class T> void UpdateProperty(T& field, T value, bool applyColors)
    {
        if (field == value)
            return;
        field = value;
        ApplyProperties(applyColors);
    }
    void UpdateAtomic(std::atomic<int32_t>& field, int32_t value, bool applyColors)
    {
        if (field.load() == value)
            return;
        field.store(value);
        ApplyProperties(applyColors);
    }
    void ApplyProperties(bool applyColors);
    void ApplyUIStatesAndroid();

    platform::AndroidWindow& _window;
    std::atomic<int32_t> _systemUiVisibilityValue{0};
    std::atomic<int32_t> _flagsValue{0};
    OverlayState _statusBarState{OverlayState::Unknown};
    OverlayState _navigationBarState{OverlayState::Unknown};
    std::atomic<int32_t> _statusBarColor{DEFAULT_BACKGROUND_COLOR};
    std::atomic<int32_t> _navigationBarColor{DEFAULT_BACKGROUND_COLOR};
    bool _isStatusBarTranslucent{false};
    bool _isNavigationBarTranslucent{false};
    bool _dimmed{false};
    engine::WeakFactory<Android> _weakFactory{this};
};

} // namespace Tobrenth::Core::Native
