#pragma once

#include "foundation/SceneSingleton.h"
#include "foundation/native/Android.h"

#include <memory>

// Applies the configured states of the status and navigation bars, and again whenever the
// application regains focus or is paused, since the system may have changed them meanwhile.
class SystemUIController : public SceneSingleton<SystemUIController> {
public:
    using OverlayState = Tobrenth::Core::Native::Android::OverlayState;

    OverlayState statusBarState{OverlayState::Visible};
    OverlayState navigationBarState{OverlayState::Visible};

    void UpdateNavigationBar();

    // The bar bridge over the device's window; none without a device.
    Tobrenth::Core::Native::Android* bridge() const { return _bridge.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    std::unique_ptr<Tobrenth::Core::Native::Android> _bridge;
};
