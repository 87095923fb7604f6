#pragma once

// The listening game's scene: the standard game scene with a round screen, the play screen's
// question area, and the audio and answer popups above it.
class ListeningScene {
public:
    static constexpr const char* kSceneName = "Listening";

    static void Build();
    static void Register();
};
