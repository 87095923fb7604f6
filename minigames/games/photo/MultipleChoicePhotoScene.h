#pragma once

// The photo multiple-choice game's scene: the standard game scene with this game's play screen.
class MultipleChoicePhotoScene {
public:
    static constexpr const char* kSceneName = "MultipleChoiceImage";

    static void Build();
    static void Register();
};
