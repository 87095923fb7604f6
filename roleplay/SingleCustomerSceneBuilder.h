#pragma once

#include "roleplay/RoleplayResultPanel.h"

class RolePlayPresenter;
class SimulatorPresenter;
class SingleCustomerPresenterBase;

// Builds the single-customer role-play's screens in code, for its own scene and for the
// simulator's: the dialogue runtime with the scene's settings, the conversation controller, the
// dialogue screen with its three line panels, the trainee's line, the menus (user and rush
// choices), the green-zone question panel and the hint popup, the header with the pause popup,
// the objective and how-to-play panels, the pass and fail panels over the result screen, and the
// loading overlay.
class SingleCustomerSceneBuilder {
public:
    struct Options {
        // The simulator's presenter instead of the role-play's.
        bool simulator{false};
        // Adds the auto-win button (developer builds).
        bool developerTools{false};
        // The result screen's score popup takes the dial the composition builds; none: no popup.
        RoleplayResultPanel::DialBuilder overallScoreDial;
    };

    // The scene presenter it made.
    static SingleCustomerPresenterBase* Build(const Options& options);
};
