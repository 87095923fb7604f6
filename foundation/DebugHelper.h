#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Debug lines, circles, points and 2D collider outlines through the engine's debug-line drawing;
// every drawing lasts one frame. Where an object is given, points are in its local space.
class DebugHelper {
public:
    using Points = std::vector<engine::Vector3>;

    static Points TransformPoints(const engine::Transform& transform, const Points& points);

    // A closed polyline: each point to the next, and the last back to the first.
    static void DrawPoly(const Points& points, const engine::Color& color);
    static void DrawPoly(const engine::GameObject* go, const Points& points, const engine::Color& color);
    static void DrawLine(const engine::Vector3& from, const engine::Vector3& to, const engine::Color& color);
    static void DrawLine(const engine::GameObject* go, const engine::Vector3& from, const engine::Vector3& to,
                         const engine::Color& color);
    // An open polyline through the points.
    static void DrawLines(const engine::GameObject* go, const Points& points, const engine::Color& color);
    // A fan: one line from `fromPoint` to each of `toPoints`.
    static void DrawLines(const engine::GameObject* go, const engine::Vector3& fromPoint,
                          const Points& toPoints, const engine::Color& color);
    static void DrawCircle(const engine::Vector3& origin, float radius, const engine::Color& color,
                           int segments, bool drawCirle, bool drawRadius);
    static void DrawCircle(const engine::GameObject* go, float radius, const engine::Color& color,
                           int segments, bool drawCirle, bool drawRadius);
    static void DrawCircle(const engine::GameObject* go, const engine::Vector3& origin, float radius,
                           const engine::Color& color, int segments, bool drawCirle, bool drawRadius);
    // A closed square of half side `size` around the point, at z = 0.
    static void DrawPoint(const engine::Vector3& point, const engine::Color& color, float size);
    static void DrawPoints(const Points& points, const engine::Color& color, float size);

    // World-space outlines of the object's 2D colliders; none without such a collider.
    static std::optional<Points> GetPolygonColliderControlPoints(const engine::GameObject& go);
    static std::optional<Points> GetBoxColliderControlPoints(const engine::GameObject& go);
    static std::optional<Points> GetColliderControlPoints(const engine::GameObject& go);
    static void DrawCollider(const engine::GameObject& go, const engine::Color& color, bool drawBorder,
                             bool drawPoints);
};
