#pragma once

// The four-tile game's scene: the standard game scene with the card on its play screen.
class MultipleChoiceBScene {
public:
    static constexpr const char* kSceneName = "MultipleChoiceB";
    // The card's turn down and up; both end well inside the 0.7 s step to the next question.
    static constexpr float kFlipDownSeconds = 0.25f;
    static constexpr float kFlipUpSeconds = 0.25f;

    static void Build();
    static void Register();
};
