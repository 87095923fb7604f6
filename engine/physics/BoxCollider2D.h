#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// A 2D box in its object's local space (centre `offset`, `size`). Nothing simulates it: helpers
// read its shape.
class BoxCollider2D : public Component {
public:
    Vector2 offset{};
    Vector2 size{1, 1};

    // The world-space box around the four corners, as minimum and maximum corner.
    struct Bounds {
        Vector3 min{};
        Vector3 max{};
    };
    Bounds bounds() const;
};

} // namespace engine
