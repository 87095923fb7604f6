#pragma once

class RoleplayPresenterV2;
struct GameData;

namespace engine {
class GameObject;
}

// The session role-play's panels around the conversation, built for the scene: the objective and
// how-to-play panels, and in developer builds the debug switch and tools.
class RoleplayV3Panels {
public:
    // The objective panel (opened from the header's objective button) and the three-page
    // how-to-play panel, filled from the game's objective and how-to-play texts.
    static void BuildObjectiveAndHowToPlay(engine::GameObject* canvas, engine::GameObject* header,
                                           RoleplayPresenterV2* presenter, const GameData* game);
    // The hidden button over the header's name, the debug toggle on the objective panel, the
    // lip-sync validation panel and the animation dashboard; only where the tools are built.
    static void BuildDeveloperTools(engine::GameObject* canvas, engine::GameObject* header,
                                    RoleplayPresenterV2* presenter);
};
