#pragma once

// The session role-play's scene: the dialogue runtime with the scene's settings and the shared
// loading overlay. The screens of the conversation are added here as they are built.
class RoleplayV3Scene {
public:
    static constexpr const char* kSceneName = "RoleplayV3";
    static constexpr const char* kDialogueManagerName = "DialogueManager";

    static void Build();
    static void Register();
};
