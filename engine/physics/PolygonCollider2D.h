#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {

// A 2D polygon outline in its object's local space. Nothing simulates it: helpers read its shape.
class PolygonCollider2D : public Component {
public:
    std::vector<Vector2> points;
};

} // namespace engine
