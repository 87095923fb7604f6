/*
 * Copies the toggle's state to the panel's visibility; with either unset, nothing changes.
 */
#include "services/devtools/DebugDashboardController.h"

void DebugDashboardController::ShowThemeDebug()
{
    auto* panel = _themeDebug.Get();
    auto* toggle = _themeDebugToggle.Get();
    if (panel && toggle)
        panel->SetActive(toggle->isOn());
}
