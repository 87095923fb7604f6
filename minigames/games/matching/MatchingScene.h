#pragma once

// The matching game's scene: the standard game scene with this game's play screen (four benefit
// cards, four feature cards, the connecting line).
class MatchingScene {
public:
    static constexpr const char* kSceneName = "Matching";
    static constexpr int kPairs = 4;

    static void Build();
    static void Register();
};
