/*
 * Draws debug shapes by breaking them into straight segments that all go through Line, and
 * collects the corners of 2D colliders in world space. The overloads that take an object map their
 * points through its transform first; a null object means the points are already in world space.
 * DrawCollider joins the two halves: it passes the collected corners to the overloads without an
 * object, since mapping them again would apply the transform twice.
 */
#include "foundation/DebugHelper.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/DebugDraw.h"

#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Half the side of the square that DrawCollider puts on each corner, so a mark is 0.4 wide.
constexpr float kPointMarkSize = 0.2f;

// Returns a new list in both cases, so callers can overwrite their own points with the result.
DebugHelper::Points Mapped(const GameObject* go, const DebugHelper::Points& points)
{
    return go ? DebugHelper::TransformPoints(*go->transform(), points) : points;
}

// The final 0 is the duration, so a shape that should stay visible has to be drawn again every
// frame.
void Line(const Vector3& from, const Vector3& to, const Color& color)
{
    engine::DebugDraw::DrawLine(from, to, color, 0);
}

} // namespace

DebugHelper::Points DebugHelper::TransformPoints(const engine::Transform& transform, const Points& points)
{
    Points out;
    out.reserve(points.size());
    for (const auto& p : points)
        out.push_back(transform.TransformPoint(p));
    return out;
}

void DebugHelper::DrawPoly(const Points& points, const Color& color)
{
    // The modulo closes the outline: with 4 points, i = 3 joins point 3 to point 0. An empty list
    // never enters the loop, so there is no modulo by zero.
    for (size_t i = 0; i < points.size(); ++i)
        Line(points[i], points[(i + 1) % points.size()], color);
}

void DebugHelper::DrawPoly(const GameObject* go, const Points& points, const Color& color)
{
    DrawPoly(Mapped(go, points), color);
}

void DebugHelper::DrawLine(const Vector3& from, const Vector3& to, const Color& color)
{
    DrawLines(nullptr, Points{from, to}, color);
}

void DebugHelper::DrawLine(const GameObject* go, const Vector3& from, const Vector3& to, const Color& color)
{
    DrawLines(go, Points{from, to}, color);
}

void DebugHelper::DrawLines(const GameObject* go, const Points& points, const Color& color)
{
    Points world = Mapped(go, points);
    // Starting at 1 gives each step a predecessor, so a list of one point or none draws nothing.
    for (size_t i = 1; i < world.size(); ++i)
        Line(world[i - 1], world[i], color);
}

void DebugHelper::DrawLines(const GameObject* go, const Vector3& fromPoint, const Points& toPoints,
                            const Color& color)
{
    Vector3 from = go ? go->transform()->TransformPoint(fromPoint) : fromPoint;
    // The loop keeps the list returned by Mapped alive until it ends.
    for (const auto& to : Mapped(go, toPoints))
        Line(from, to, color);
}

void DebugHelper::DrawCircle(const Vector3& origin, float radius, const Color& color, int segments,
                             bool drawCirle, bool drawRadius)
{
    DrawCircle(nullptr, origin, radius, color, segments, drawCirle, drawRadius);
}

void DebugHelper::DrawCircle(const GameObject* go, float radius, const Color& color, int segments,
                             bool drawCirle, bool drawRadius)
{
    DrawCircle(go, Vector3::zero(), radius, color, segments, drawCirle, drawRadius);
}

void DebugHelper::DrawCircle(const GameObject* go, const Vector3& origin, float radius, const Color& color,
                             int segments, bool drawCirle, bool drawRadius)
{
    // Protects the division below and points.front(), which needs at least one point.
    if (segments <= 0)
        return;
    Points points;
    points.reserve(static_cast<size_t>(segments) + 1);
    // The angle between neighbours in radians, as 6.2831855 is two pi: 4 segments put points at 0,
    // 90, 180 and 270 degrees.
    const float step = 6.2831855f / static_cast<float>(segments);
    float angle = 0;
    for (int i = 0; i < segments; ++i, angle += step)
        points.push_back(origin + Vector3{std::cos(angle), std::sin(angle), 0} * radius);
    // Repeating the first point, instead of computing a last one, closes the circle exactly
    // despite the rounding that builds up in angle. It also makes points[i + 1] valid for the last
    // segment.
    points.push_back(points.front());
    // The circle is built in local space and mapped afterwards, so the object's scale changes its
    // size and an uneven scale makes it an ellipse. The centre is mapped too, to keep the radius
    // lines meeting there.
    Vector3 centre = go ? go->transform()->TransformPoint(origin) : origin;
    points = Mapped(go, points);
    for (int i = 0; i < segments; ++i) {
        if (drawCirle)
            Line(points[i], points[i + 1], color);
        if (drawRadius)
            Line(centre, points[i], color);
    }
}

void DebugHelper::DrawPoint(const Vector3& point, const Color& color, float size)
{
    // The corners run round the edge because DrawPoly joins neighbours; another order would draw
    // crossing lines.
    DrawPoly(Points{{point.x - size, point.y - size, 0},
                    {point.x - size, point.y + size, 0},
                    {point.x + size, point.y + size, 0},
                    {point.x + size, point.y - size, 0}},
             color);
}

void DebugHelper::DrawPoints(const Points& points, const Color& color, float size)
{
    for (const auto& p : points)
        DrawPoint(p, color, size);
}

std::optional<DebugHelper::Points> DebugHelper::GetPolygonColliderControlPoints(const GameObject& go)
{
    auto* polygon = go.GetComponent<engine::PolygonCollider2D>();
    if (!polygon)
        return std::nullopt;
    Points local;
    local.reserve(polygon->points.size());
    for (const auto& p : polygon->points)
        local.push_back({p.x, p.y, 0});
    return TransformPoints(*go.transform(), local);
}

std::optional<DebugHelper::Points> DebugHelper::GetBoxColliderControlPoints(const GameObject& go)
{
    auto* box = go.GetComponent<engine::BoxCollider2D>();
    if (!box)
        return std::nullopt;
    // Corners built from min and max form a box along the axes, so this outline does not turn with
    // the object.
    auto b = box->bounds();
    return Points{{b.min.x, b.min.y, b.min.z},
                  {b.min.x, b.max.y, 0},
                  {b.max.x, b.max.y, b.max.z},
                  {b.max.x, b.min.y, 0}};
}

std::optional<DebugHelper::Points> DebugHelper::GetColliderControlPoints(const GameObject& go)
{
    auto polygon = GetPolygonColliderControlPoints(go);
    auto box = GetBoxColliderControlPoints(go);
    if (!polygon && !box)
        return std::nullopt;
    // With both colliders present, the polygon's corners come first and the box's four follow.
    Points all = polygon.value_or(Points{});
    if (box)
        all.insert(all.end(), box->begin(), box->end());
    return all;
}

void DebugHelper::DrawCollider(const GameObject& go, const Color& color, bool drawBorder, bool drawPoints)
{
    auto points = GetColliderControlPoints(go);
    if (!points)
        return;
    if (drawBorder)
        DrawPoly(*points, color);
    if (drawPoints)
        DrawPoints(*points, color, kPointMarkSize);
}
