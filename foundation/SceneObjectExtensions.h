#pragma once

#include <string>

namespace engine {
class Transform;
}

class SceneObjectExtensions {
public:
    // Moves the object and its whole tree, depth first in child order, to the named render layer.
    static void ChangeLayersRecursively(engine::Transform* transform, const std::string& name);
};
