#pragma once

namespace engine {
class GameObject;
}
class NavigationController;

// The "Main" scene's panels and navigation bar, built in code under a canvas: one placeholder
// object per panel (its screen's content goes under it), the bar's buttons with their graphics
// and labels, and the controller that switches them.
class MainNavigationLayout {
public:
    static NavigationController* Build(engine::GameObject* canvas);
};
