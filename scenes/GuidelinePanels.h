#pragma once

class NavigationController;

// The reading material of "Main": the Guidelines and Briefs panels' screens and the PDF viewer,
// which is drawn above every panel and below the loading overlay.
class GuidelinePanels {
public:
    static void Build(NavigationController* navigation);
};
