#pragma once

namespace engine {
class GameObject;
}
class CustomVideoPlayer;

// Media screens built in code.
class MediaPanels {
public:
    // The video player panel, built closed into `parent`; `PlayVideo` opens it (the gallery
    // shows it). Its minimised layout is 1080 x 608 upright, the full-screen one 1920 x 1080
    // turned a quarter.
    static CustomVideoPlayer* BuildCustomVideoPlayer(engine::GameObject* parent);
};
