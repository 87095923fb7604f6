#pragma once

class NavigationController;
class PerformancePresenterV3;

// The performance screen of the "Main" scene, built in code into the navigation's Performance
// panel, with the alert mark on the navigation bar's Performance button.
class PerformancePanels {
public:
    // A navigation without the panel is logged and left as it is.
    static PerformancePresenterV3* Build(NavigationController* navigation);
};
