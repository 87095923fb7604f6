#pragma once

namespace engine {
class GameObject;
}
class BadgePerformancePresenter;
class BadgePresenterV3;
class BadgesPresenterV2;
class BadgeCongratsShower;
class NavigationController;

// The badge screens of the "Main" scene, built in code into the navigation's Badges and
// CongratsBadge panels.
class BadgePanels {
public:
    struct Built {
        BadgesPresenterV2* badges{nullptr};
        BadgeCongratsShower* congratsShower{nullptr};
    };

    // Fills the two panels; a panel the navigation lacks is logged and left out.
    static Built Build(NavigationController* navigation);
    // The application-badges screen, built into `parent` (the gallery shows it); it fills itself
    // each time it is shown.
    static BadgePresenterV3* BuildApplicationBadgesScreen(engine::GameObject* parent);
    // The performance screen's strip of Progress badges, built into `parent`; its detail view
    // goes over `overlayParent` with the second call.
    static BadgePerformancePresenter* BuildPerformanceStrip(engine::GameObject* parent);
    static void AddPerformanceStripDetail(BadgePerformancePresenter* strip,
                                          engine::GameObject* overlayParent);
};
