#pragma once

#include "engine/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <map>
#include <string>

namespace roleplay {

// Where one blend shape lives.
struct MorphTargetLinker {
    engine::Ref<engine::SkinnedMeshRenderer> smr;
    int index{0};
};

// The blend shapes of a character by name. "BrowRaise" in a shape's name is entered as
// "BrownRaise", the name the channels drive it by.
class MorphTargetManager {
public:
    void AddMorphTarget(std::string name, engine::SkinnedMeshRenderer* mesh, int index);
    // Sets the shape's weight to value x 100; warns when no shape has the name.
    void SetMorphValue(const std::string& name, float value) const;

    std::map<std::string, MorphTargetLinker> morphTargetDictionary;
};

} // namespace roleplay
