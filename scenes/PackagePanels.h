#pragma once

namespace engine {
class Prefab;
}
class MorePackagePresenter;
class NavigationController;
class SeasonTrailerVideoPlayer;

// The more-packages and season-trailer screens of the "Main" scene, built in code into the
// navigation's MorePackage and SeasonTrailer panels.
class PackagePanels {
public:
    struct Built {
        MorePackagePresenter* morePackage{nullptr};
        SeasonTrailerVideoPlayer* seasonTrailer{nullptr};
    };

    // Fills the panels; a panel the navigation lacks is logged and left out.
    static Built Build(NavigationController* navigation);
    // One package page, with its interest toggle and scale effect.
    static engine::Prefab PackagePage();
    // The notice that slides in when a package is marked interesting.
    static engine::Prefab InterestedNotification();
};
