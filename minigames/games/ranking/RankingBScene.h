#pragma once

// Ranking game B's scene: the standard game scene with the grouped result screen, a column of
// four holding slots with the items and a column of four numbered boxes; every slot and box holds
// one item and swaps.
class RankingBScene {
public:
    static constexpr const char* kSceneName = "RankingB";
    static constexpr int kItems = 4;

    static void Build();
    static void Register();
};
