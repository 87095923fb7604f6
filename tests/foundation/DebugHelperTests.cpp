/*
 * Checks the debug shapes by reading back the lines they leave in DebugDraw. The helpers turn
 * polygons, fans, points, circles and collider outlines into line segments, and Drawn reduces the
 * record to pairs of end points for comparison. The record is shared and keeps growing, so the
 * fixture clears it before a test and the tests clear it again between shapes. Points given
 * together with a game object are local to it and come out in world space.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/DebugDraw.h"
#include "engine/testing/TestDriver.h"
#include "foundation/DebugHelper.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::DebugDraw;
using engine::GameObject;
using engine::Vector3;

namespace {

struct DebugHelperTest : ::testing::Test {
    void SetUp() override { DebugDraw::Clear(); }

    // The drawn lines as (from, to) pairs.
    static std::vector<std::pair<Vector3, Vector3>> Drawn()
    {
        std::vector<std::pair<Vector3, Vector3>> out;
        for (const auto& line : DebugDraw::Lines())
            out.emplace_back(line.from, line.to);
        return out;
    }

    engine::testing::TestDriver driver;
    const Color red{1, 0, 0, 1};
};

} // namespace

TEST_F(DebugHelperTest, PolylinesFansAndPoints)
{
    GameObject* go = GameObject::Create("Shape");
    go->transform()->SetLocalPosition({10, 0, 0});

    // The object sits at x = 10, so local (1, 0) becomes (11, 0). A polygon is closed: three
    // points give three lines, the last one back to the start.
    DebugHelper::DrawPoly(go, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, red);
    EXPECT_EQ(Drawn(), (std::vector<std::pair<Vector3, Vector3>>{
                           {{10, 0, 0}, {11, 0, 0}}, {{11, 0, 0}, {11, 1, 0}}, {{11, 1, 0}, {10, 0, 0}}}));
    for (const auto& line : DebugDraw::Lines()) {
        EXPECT_EQ(line.color, red);
        EXPECT_EQ(line.duration, 0.0f);
    }

    DebugDraw::Clear();
    // An empty polygon adds no line, so both lines counted below come from the open polyline,
    // which works without an object.
    DebugHelper::DrawPoly({}, red);
    DebugHelper::DrawLines(nullptr, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, red);
    EXPECT_EQ(Drawn().size(), 2u) << "an open polyline of three points";

    DebugDraw::Clear();
    // This overload draws a fan: the lines share the given origin instead of following one
    // another.
    DebugHelper::DrawLines(go, {0, 0, 0}, {{0, 1, 0}, {0, 2, 0}}, red);
    EXPECT_EQ(Drawn(),
              (std::vector<std::pair<Vector3, Vector3>>{{{10, 0, 0}, {10, 1, 0}}, {{10, 0, 0}, {10, 2, 0}}}));

    DebugDraw::Clear();
    // The size is half the square's side, so it runs from 5 - 1 = 4 to 5 + 1 = 6, and the point's
    // z of 3 becomes 0.
    DebugHelper::DrawPoint({5, 5, 3}, red, 1);
    EXPECT_EQ(
        Drawn(),
        (std::vector<std::pair<Vector3, Vector3>>{
            {{4, 4, 0}, {4, 6, 0}}, {{4, 6, 0}, {6, 6, 0}}, {{6, 6, 0}, {6, 4, 0}}, {{6, 4, 0}, {4, 4, 0}}}));
}

TEST_F(DebugHelperTest, CirclesDrawTheirBorderAndRadiiOnRequest)
{
    struct Case {
        bool border, radius;
        size_t lines;
    };
    // With 4 segments the border and the radii take four lines each, 8 together.
    for (auto c : {Case{true, true, 8}, Case{true, false, 4}, Case{false, true, 4}, Case{false, false, 0}}) {
        DebugDraw::Clear();
        DebugHelper::DrawCircle({0, 0, 0}, 2, red, 4, c.border, c.radius);
        EXPECT_EQ(Drawn().size(), c.lines);
    }
    DebugDraw::Clear();
    GameObject* go = GameObject::Create("Centre");
    go->transform()->SetLocalPosition({0, 0, 7});
    DebugHelper::DrawCircle(go, 2, red, 4, false, true);
    auto lines = Drawn();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].first, (Vector3{0, 0, 7}));
    EXPECT_EQ(lines[0].second, (Vector3{2, 0, 7}));
    // The first radius points along +x and the next is a quarter turn further, so it ends near y =
    // 2; the tolerance allows for rounding.
    EXPECT_NEAR(lines[1].second.y, 2, 1e-5);
}

TEST_F(DebugHelperTest, ColliderOutlinesInWorldSpace)
{
    GameObject* none = GameObject::Create("Plain");
    EXPECT_FALSE(DebugHelper::GetColliderControlPoints(*none));
    // An object without a collider has no control points, and drawing it adds nothing.
    DebugHelper::DrawCollider(*none, red, true, true);
    EXPECT_TRUE(Drawn().empty());

    GameObject* go = GameObject::Create("Body");
    go->transform()->SetLocalPosition({1, 2, 0});
    go->AddComponent<engine::PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {0, 1}};
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->size = {2, 4};
    // The polygon's points are shifted by (1, 2). The box is centred on the object, so its size of
    // 2 by 4 spans x from 0 to 2 and y from 0 to 4, starting at the lower-left corner and going up
    // first.
    EXPECT_EQ(*DebugHelper::GetPolygonColliderControlPoints(*go),
              (DebugHelper::Points{{1, 2, 0}, {2, 2, 0}, {1, 3, 0}}));
    EXPECT_EQ(*DebugHelper::GetBoxColliderControlPoints(*go),
              (DebugHelper::Points{{0, 0, 0}, {0, 4, 0}, {2, 4, 0}, {2, 0, 0}}));
    // The points of both colliders are put together: 3 + 4 = 7. A closed outline has one line for
    // each point, hence 7 lines, while the point markers take 7 * 4 = 28.
    EXPECT_EQ(DebugHelper::GetColliderControlPoints(*go)->size(), 7u);

    DebugHelper::DrawCollider(*go, red, true, false);
    EXPECT_EQ(Drawn().size(), 7u);
    DebugDraw::Clear();
    DebugHelper::DrawCollider(*go, red, false, true);
    EXPECT_EQ(Drawn().size(), 28u) << "a square of four lines for each point";
}
