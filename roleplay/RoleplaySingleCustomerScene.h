#pragma once

#include "roleplay/RoleplayResultPanel.h"

// The single-customer role-play's scene, opened by its game type through the game table.
class RoleplaySingleCustomerScene {
public:
    static constexpr const char* kSceneName = "RoleplaySingleCustomer";

    static void Build(const RoleplayResultPanel::DialBuilder& overallScoreDial = {},
                      bool developerTools = false);
    // Developer builds get the auto-win button.
    static void Register(RoleplayResultPanel::DialBuilder overallScoreDial = {});
};
