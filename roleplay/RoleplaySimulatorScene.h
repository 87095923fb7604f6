#pragma once

// The simulator's scene: the single-customer conversation for practice. No game type opens it;
// the device console's `play-game ID RoleplaySimulator` does.
class RoleplaySimulatorScene {
public:
    static constexpr const char* kSceneName = "RoleplaySimulator";

    static void Build();
    static void Register();
};
