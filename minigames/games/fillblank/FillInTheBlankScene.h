#pragma once

// The fill-in-the-blank game's scene: the standard game scene with the sentence (its blanks made
// from a template at each marker), six answer slots and Submit.
class FillInTheBlankScene {
public:
    static constexpr const char* kSceneName = "FillInTheBlank";
    static constexpr int kSlots = 6;

    static void Build();
    static void Register();
};
