#pragma once

// Ranking game A's scene: the standard game scene with the grouped result screen and a list of
// four items.
class RankingAScene {
public:
    static constexpr const char* kSceneName = "RankingA";
    static constexpr int kItems = 4;

    static void Build();
    static void Register();
};
