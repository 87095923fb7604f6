#pragma once

namespace engine {
class Button;
class GameObject;
} // namespace engine

// The role-play scenes' pause popup: a question over a dimmed screen, "Quit" and "Resume".
struct RoleplayPausePopup {
    engine::GameObject* popup{nullptr};
    engine::Button* quit{nullptr};
    engine::Button* resume{nullptr};

    static RoleplayPausePopup Build(engine::GameObject* canvas);
};
