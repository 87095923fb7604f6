#pragma once

#include "roleplay/RoleplayResultPanel.h"

// The session role-play's scene: the dialogue runtime with the scene's settings and the shared
// loading overlay. The screens of the conversation are added here as they are built.
class RoleplayV3Scene {
public:
    static constexpr const char* kSceneName = "RoleplayV3";
    static constexpr const char* kDialogueManagerName = "DialogueManager";

    // The result screen's score popup takes the dial the composition builds.
    static void Build(const RoleplayResultPanel::DialBuilder& overallScoreDial = {});
    static void Register(RoleplayResultPanel::DialBuilder overallScoreDial = {});
};
