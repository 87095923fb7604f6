#pragma once

#include <string>

class NavigationController;
class PerformanceOverallScorePresenterV3;
class PerformancePresenterV3;

namespace engine {
class GameObject;
}

// The performance screen of the "Main" scene, built in code into the navigation's Performance
// panel, with the alert mark on the navigation bar's Performance button.
class PerformancePanels {
public:
    // A navigation without the panel is logged and left as it is.
    static PerformancePresenterV3* Build(NavigationController* navigation);
    // The overall-score dial, also held by the role-play result screen's popup.
    static PerformanceOverallScorePresenterV3* BuildDial(const std::string& name, engine::GameObject* parent);
};
