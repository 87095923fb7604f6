#pragma once

#include "engine/Signal.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine
class UnplayableProject;

// The role-plays' popup for content that cannot be played (a conversation project that could not
// be read): a message over a dimmed screen and "Close", which leaves the role-play.
struct RoleplayAssetErrorPopup {
    engine::GameObject* popup{nullptr};
    engine::Button* close{nullptr};

    static RoleplayAssetErrorPopup Build(engine::GameObject* canvas);
    // A presenter's popup, bound for as long as `connections` lives: hidden at first, Close calls
    // `leave`, and shown once the project is found unplayable (at once when it is already).
    static void Bind(engine::GameObject* popup, engine::Button* close, UnplayableProject& project,
                     std::function<void()> leave, std::vector<engine::Connection>& connections);
};
