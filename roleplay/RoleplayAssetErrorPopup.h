#pragma once

namespace engine {
class Button;
class GameObject;
} // namespace engine

// The session role-play's popup for content that cannot be played (a conversation project that
// could not be read): a message over a dimmed screen and "Close", which leaves the role-play.
struct RoleplayAssetErrorPopup {
    engine::GameObject* popup{nullptr};
    engine::Button* close{nullptr};

    static RoleplayAssetErrorPopup Build(engine::GameObject* canvas);
};
