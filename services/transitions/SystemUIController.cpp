/*
 * Pushes the two configured bar states to a native bridge on enable, on gaining focus and on
 * pause. Awake creates the bridge, and without one an update does nothing.
 */
#include "services/transitions/SystemUIController.h"

#include "platform/Device.h"

void SystemUIController::Awake()
{
    SceneSingleton<SystemUIController>::Awake();
    // A duplicate instance gets no bridge, so its own updates return early and cannot compete with
    // the registered one.
    if (Registered() != this)
        return;
    if (auto* device = platform::Device::Current())
        _bridge = std::make_unique<Tobrenth::Core::Native::Android>(device->window());
}

void SystemUIController::OnEnable()
{
    UpdateNavigationBar();
}

void SystemUIController::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus)
        UpdateNavigationBar();
}

void SystemUIController::OnApplicationPause(bool paused)
{
    if (paused)
        UpdateNavigationBar();
}

void SystemUIController::UpdateNavigationBar()
{
    if (!_bridge)
        return;
    // Through Unknown first: the bridge only acts on a changed value.
    _bridge->SetStatusBarState(OverlayState::Unknown);
    _bridge->SetNavigationBarState(OverlayState::Unknown);
    _bridge->SetStatusBarState(statusBarState);
    _bridge->SetNavigationBarState(navigationBarState);
}
