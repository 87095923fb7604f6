#pragma once

#include "engine/Prefab.h"

namespace engine {
class GameObject;
}

namespace dialogue {

class DialogueScreenBase;

// Builds the standard panels of ordinary UI objects under a dialogue screen's object and makes
// them its current ones: "Subtitle Panel" (speaker name, line with a typewriter, "Continue"
// button), "Response Menu" (prompt name and line, "Buttons" holder) and "Alert Panel".
class StandardDialogueUi {
public:
    static void Build(DialogueScreenBase& screen);
    // An answer button: an image, a button, a ResponseButton and a "Label" text.
    static engine::Prefab ResponseButtonTemplate();
};

} // namespace dialogue
