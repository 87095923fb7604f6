#pragma once

#include "engine/Prefab.h"
#include "engine/Vector2.h"

#include <functional>
#include <vector>

namespace engine {
class Component;
class GameObject;
} // namespace engine

// What both summary charts share: a segment animated from one point to the next, and a marker
// at every chart point but the first that the line reaches.
class ChartLine {
public:
    // A linear tween of the owner's object; `step` gets each value, `done` runs at the end.
    static void Animate(engine::Component* owner, engine::Vector2 from, engine::Vector2 to, float duration,
                        std::function<void(const engine::Vector2&)> step, std::function<void()> done);
    static bool IsMarkedPoint(const std::vector<engine::Vector2>& points, engine::Vector2 point);
    static void PlaceMarker(const engine::Prefab& marker, engine::GameObject* group, engine::Vector2 point);
};
