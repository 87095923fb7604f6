#pragma once

#include "roleplay/RoleplayResultPanel.h"

// The session role-play's scene: the dialogue runtime with the scene's settings and the shared
// loading overlay. The screens of the conversation are added here as they are built.
class RoleplayV3Scene {
public:
    static constexpr const char* kSceneName = "RoleplayV3";
    static constexpr const char* kDialogueManagerName = "DialogueManager";

#ifdef VOXLA_DEVELOPER_TOOLS
    static constexpr bool kDeveloperTools = true;
#else
    static constexpr bool kDeveloperTools = false;
#endif

    // The result screen's score popup takes the dial the composition builds. The debug switch and
    // tools are added only with `developerTools`, which only developer builds can give.
    static void Build(const RoleplayResultPanel::DialBuilder& overallScoreDial = {},
                      bool developerTools = kDeveloperTools);
    static void Register(RoleplayResultPanel::DialBuilder overallScoreDial = {});
};
