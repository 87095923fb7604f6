#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/ReorderableList.h"

#include <string>

class BubbleAnswer;

// A spawn point of answer bubbles: its list holds at most the one bubble it made. A new bubble
// shows at `SpawnPoint` and floats to the spawn point over one second, during which the list
// refuses dragging, so a floating bubble cannot be picked up.
class BubbleAnswerSpawn : public engine::Component {
public:
    static constexpr float kFloatSeconds = 1;

    engine::Prefab _bubbleAnswerTemplate;
    engine::Ref<engine::Transform> SpawnPoint;

    BubbleAnswer* CreateNewAnswer(const std::string& content);
    BubbleAnswer* CreateNewAnswer();
    engine::ReorderableList* List() const;
    // No bubble in it (the content has no child).
    bool IsEmpty() const;

private:
    BubbleAnswer* Make(const std::string* content);
};
