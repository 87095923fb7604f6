#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Toggle.h"

// Shows the theme debug panel while its toggle is on; the test scene binds the toggle to
// ShowThemeDebug.
class DebugDashboardController : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> _themeDebug;
    engine::Ref<engine::Toggle> _themeDebugToggle;

    void ShowThemeDebug();

protected:
    void Start() override { ShowThemeDebug(); }
};
