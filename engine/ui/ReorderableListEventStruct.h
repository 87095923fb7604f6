#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {

class ReorderableList;

// What a reorderable list's events carry.
struct ReorderableListEventStruct {
    Ref<GameObject> DroppedObject;
    Ref<ReorderableList> FromList;
    int FromIndex{-1};
    Ref<ReorderableList> ToList;
    int ToIndex{-1};
};

} // namespace engine
