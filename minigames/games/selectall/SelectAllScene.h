#pragma once

// The select-all game's scene: the standard game scene with the grouped result screen, the
// question popup and a grid of two columns of two option cells.
class SelectAllScene {
public:
    static constexpr const char* kSceneName = "SelectAll";

    static void Build();
    static void Register();
};
