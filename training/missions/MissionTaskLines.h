#pragma once

#include "engine/Color.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine
struct MissionItemModel;

// What a mission's row and card show of its tasks: the task to do next by name and description,
// the "2/5" count and a dot per task coloured by completion.
class MissionTaskLines {
public:
    struct Parts {
        engine::Text* taskName{nullptr};
        engine::Text* taskDescription{nullptr};
        engine::Text* progress{nullptr};
        // Its children's images are the dots, in task order.
        engine::GameObject* dots{nullptr};
        engine::Color done;
        engine::Color open;
    };

    // Chinese descriptions run long: their text may shrink further to fit.
    static void FitDescription(engine::Text* description);
    // Fills the parts present; gives the completed count.
    static int Show(const MissionItemModel& mission, const Parts& parts);
};
