#pragma once

// The swipe-sorting game's scene: the standard game scene with a round-feedback screen and this
// game's play screen (the two categories with their arrows, a stack of six cards).
class SortingSwipeScene {
public:
    static constexpr const char* kSceneName = "SortingSwipe";
    static constexpr int kCards = 6;

    static void Build();
    static void Register();
};
