#pragma once

#include "model/MiniGameLocalModel.h"

#include <memory>
#include <vector>

class LoadingModulePresenter;
class NavigationController;
class ProgramContentPresenter;
class ScenarioBadgesAsset;
class TrainingPresenterV2;

// The training screens of the "Main" scene, built in code into the navigation's Training,
// Program and LoadingModule panels.
class TrainingPanels {
public:
    struct EditorData {
        // Which scene plays each game kind; placed in the scene when no table is there yet.
        std::vector<MiniGameLocalModel::MiniGameReference> gameTable;
        std::shared_ptr<const ScenarioBadgesAsset> scenarioBadges;
    };
    struct Built {
        TrainingPresenterV2* training{nullptr};
        ProgramContentPresenter* program{nullptr};
        LoadingModulePresenter* loadingModule{nullptr};
    };

    // The shipped tables.
    static EditorData DefaultEditorData();
    // Fills the three panels; a panel the navigation lacks is logged and left out.
    static Built Build(NavigationController* navigation);
    static Built Build(NavigationController* navigation, const EditorData& editorData);
};
