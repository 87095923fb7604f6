#pragma once

namespace engine {
class GameObject;
}

// The shell's small services and their scene parts, as the scenes hold them: in the start scene
// the remote settings, the transition manager and the system bars (scene singletons kept across
// scene loads); in "Main" the sales-category theming, the no-connection popup with the
// connectivity watch, and the Wi-Fi reminder banner.
class ShellParts {
public:
    static void BuildStart();
    // Under the "Main" canvas; the popup has a canvas of its own, drawn above the panels.
    static void BuildMain(engine::GameObject* canvas);
};
