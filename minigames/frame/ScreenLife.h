#pragma once

#include "engine/Component.h"

// Put on a screen so that bindings can end when the screen is next deactivated: they take this
// component's disabled() signal.
class ScreenLife : public engine::Component {
public:
    // The screen's own, added on first use.
    static ScreenLife* Of(engine::GameObject* screen);
};
