#pragma once

class ActionLearningPresenter;
class LoadingActionModulePresenter;
class MissionPresenter;
class MissionsPresenter;
class NavigationController;

// The mission screens of the "Main" scene, built in code: the Missions, LoadingActionModule,
// ActionLearning and MissionFTX (five-missions grid) panels, the carousel's mission cards and
// mission detail, and the two replay popups.
class MissionPanels {
public:
    struct Built {
        MissionPresenter* missions{nullptr};
        LoadingActionModulePresenter* loadingActionModule{nullptr};
        ActionLearningPresenter* actionLearning{nullptr};
        MissionsPresenter* grid{nullptr};
    };

    // Fills the panels; a panel the navigation lacks is logged and left out. Call it after the
    // training panels: the carousel gets its mission card template and detail here.
    static Built Build(NavigationController* navigation);
};
