#pragma once

#include "engine/Ref.h"
#include "engine/Transform.h"

#include <string>

namespace dialogue {

// Who speaks or listens: the actor's id, resource name, display name and player flag. No scene
// binds actors to objects, so the transform is none unless a screen sets one.
struct CharacterInfo {
    int id{-1};
    std::string nameInDatabase;
    std::string name;
    bool isPlayer{false};
    engine::Ref<engine::Transform> transform;
};

} // namespace dialogue
