#pragma once

// The text multiple-choice game's scene: the standard game scene with this game's play screen.
class MultipleChoiceScene {
public:
    static constexpr const char* kSceneName = "MultipleChoiceText";

    static void Build();
    static void Register();
};
