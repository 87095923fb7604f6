/*
 * Turns the wanted states of the status and navigation bars into Android window flags and a system
 * UI visibility mask. ApplyProperties sends the colours when asked and then runs
 * ApplyUIStatesAndroid, which recomputes both masks and posts only those that changed. The posted
 * tasks read the fields when they run, so several queued tasks settle on the latest values.
 */
#include "foundation/native/Android.h"

namespace Tobrenth::Core::Native {

Android::Android(platform::AndroidWindow& window) : _window{window}
{
    ApplyProperties(true);
}

void Android::ApplyProperties(bool applyColors)
{
    if (applyColors) {
        // The task may run after this object is gone; the weak pointer then turns it into a no-op.
        _window.RunOnUiThread([weak = _weakFactory.GetWeakPtr()] {
            if (auto* self = weak.Get()) {
                self->_window.setStatusBarColor(self->_statusBarColor.load());
                self->_window.setNavigationBarColor(self->_navigationBarColor.load());
            }
        });
    }
    ApplyUIStatesAndroid();
}

void Android::ApplyUIStatesAndroid()
{
    // Android draws custom bar colours only with this flag, so it is set once either colour is
    // non-zero.
    int32_t flags =
        (_statusBarColor != 0 || _navigationBarColor != 0) ? WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS : 0;
    int32_t visibility = _dimmed ? VIEW_SYSTEM_UI_FLAG_LOW_PROFILE : 0;

    switch (_statusBarState) {
    case OverlayState::Unknown:
        break;
    case OverlayState::Visible:
        _isStatusBarTranslucent = false;
        flags |= WINDOW_FLAG_FORCE_NOT_FULLSCREEN;
        break;
    case OverlayState::VisibleOverContent:
        _isStatusBarTranslucent = false;
        flags |= WINDOW_FLAG_FORCE_NOT_FULLSCREEN | WINDOW_FLAG_LAYOUT_IN_SCREEN;
        visibility |= VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN;
        break;
    case OverlayState::TranslucentOverContent:
        _isStatusBarTranslucent = true;
        flags |=
            WINDOW_FLAG_FORCE_NOT_FULLSCREEN | WINDOW_FLAG_LAYOUT_IN_SCREEN | WINDOW_FLAG_TRANSLUCENT_STATUS;
        visibility |= VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE | VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN;
        break;
    case OverlayState::Hidden:
        flags |= WINDOW_FLAG_FULLSCREEN | WINDOW_FLAG_LAYOUT_IN_SCREEN;
        // Hidden leaves the remembered translucency alone, so the bar keeps the look of its last
        // shown state.
        if (_isStatusBarTranslucent)
            flags |= WINDOW_FLAG_TRANSLUCENT_STATUS;
        break;
    }

    switch (_navigationBarState) {
    case OverlayState::Unknown:
        break;
    case OverlayState::Visible:
        _isNavigationBarTranslucent = false;
        visibility |= VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE;
        break;
    case OverlayState::VisibleOverContent:
        _isNavigationBarTranslucent = false;
        visibility |= VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE | VIEW_SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION;
        break;
    case OverlayState::TranslucentOverContent:
        _isNavigationBarTranslucent = true;
        flags |= WINDOW_FLAG_TRANSLUCENT_NAVIGATION;
        visibility |= VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE | VIEW_SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION;
        break;
    case OverlayState::Hidden:
        if (_isNavigationBarTranslucent)
            flags |= WINDOW_FLAG_TRANSLUCENT_NAVIGATION;
        // The sticky mode lets a swipe show the bars briefly, after which the system hides them
        // again.
        visibility |= VIEW_SYSTEM_UI_FLAG_HIDE_NAVIGATION | VIEW_SYSTEM_UI_FLAG_FULLSCREEN |
                      VIEW_SYSTEM_UI_FLAG_IMMERSIVE_STICKY;
        break;
    }

    if (flags != _flagsValue) {
        // Stored before posting, because the task reads the field and not the local value.
        _flagsValue = flags;
        _window.RunOnUiThread([weak = _weakFactory.GetWeakPtr()] {
            // The mask -1 has all bits set, so flags absent from the value are cleared, including
            // ones set on the window elsewhere.
            if (auto* self = weak.Get())
                self->_window.setFlags(self->_flagsValue.load(), -1);
        });
    }
    if (visibility != _systemUiVisibilityValue) {
        _systemUiVisibilityValue = visibility;
        _window.RunOnUiThread([weak = _weakFactory.GetWeakPtr()] {
            if (auto* self = weak.Get())
                self->_window.setSystemUiVisibility(self->_systemUiVisibilityValue.load());
        });
    }
}

} // namespace Tobrenth::Core::Native
