#pragma once

// The bubble-sorting game's scene: the standard game scene without a clock, with the grouped
// result screen, three buckets (top, middle, bottom) and three spawn points of answer bubbles.
class SortingBublesScene {
public:
    static constexpr const char* kSceneName = "SortingBubles";

    static void Build();
    static void Register();
};
