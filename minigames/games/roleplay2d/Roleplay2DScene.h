#pragma once

// The 2D role-play game's scene: the standard game scene with a round screen and a round-feedback
// screen and no time-over popup; the play screen's banner, line and three answers; the
// 2D role-play result presenter.
class Roleplay2DScene {
public:
    static constexpr const char* kSceneName = "Game2DRolePlay";

    static void Build();
    static void Register();
};
