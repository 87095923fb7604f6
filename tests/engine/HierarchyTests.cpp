/*
 * Checks the transform tree and the object features around it: sibling order, world and local
 * space, activity inherited from parents, lookup by interface, tags, layers and names. Two further
 * tests cover seeded random numbers and reading Euler angles back from a rotation. Expected
 * positions are worked out by hand and compared with a small tolerance.
 */
#include "engine/LayerMask.h"
#include "engine/Lifetime.h"
#include "engine/Random.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

namespace {
// Compares each axis separately, with room for the float rounding that rotations bring.
void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
} // namespace

TEST(Hierarchy, SiblingOrderAndReparenting)
{
    TestDriver driver;
    auto* parent = GameObject::Create("P");
    auto* a = GameObject::Create("A", parent->transform());
    auto* b = GameObject::Create("B", parent->transform());
    auto* c = GameObject::Create("C", parent->transform());
    // The order becomes C, A, B, which puts A at index 1.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject(), c);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // An index past the end means the last place: the order becomes C, B, A, with A at 2 and B at
    // 1.
    a->transform()->SetSiblingIndex(99);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);

    // A child cannot become its own ancestor's parent.
    parent->transform()->SetParent(a->transform());
    // The refused call leaves the parent a root and logs one error.
    EXPECT_EQ(parent->transform()->parent(), nullptr);
    EXPECT_EQ(driver.log().Count(LogType::Error), 1u);

    b->transform()->SetParent(nullptr);
    EXPECT_TRUE(b->transform()->IsRoot());
    // C and A remain. B, now without a parent, still belongs to the active scene.
    EXPECT_EQ(parent->transform()->childCount(), 2);
    EXPECT_EQ(b->scene(), SceneManager::GetActiveScene());
}

TEST(Hierarchy, WorldAndLocalSpace)
{
    TestDriver driver;
    auto* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    auto* child = GameObject::Create("C", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // A local point is scaled, then rotated, then moved: (1, 0, 0) becomes (2, 0, 0), a quarter
    // turn about z makes it (0, 2, 0), and the parent's position brings it to (10, 2, 0).
    // InverseTransformPoint undoes these steps in reverse.
    ExpectNear(child->transform()->position(), {10, 2, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({10, 2, 0}), {1, 0, 0});

    // Keeping the world position across a reparent; or keeping the local values.
    auto* other = GameObject::Create("O");
    other->transform()->SetLocalPosition({-5, 0, 0});
    // By default the world position is kept, so the local one is recomputed: 10 - (-5) = 15 gives
    // (15, 2, 0).
    child->transform()->SetParent(other->transform());
    ExpectNear(child->transform()->position(), {10, 2, 0});
    // With false, the local (15, 2, 0) is kept instead and the child moves in the world, to (6,
    // 30, 0) under this parent.
    child->transform()->SetParent(parent->transform(), false);
    ExpectNear(child->transform()->localPosition(), {15, 2, 0});
}

TEST(Hierarchy, ReparentingUnderAnInactiveObjectDisables)
{
    struct Counter : Component {
        int enables{0}, disables{0};
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    TestDriver driver;
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* go = GameObject::Create("Go");
    auto* counter = go->AddComponent<Counter>();
    go->transform()->SetParent(off->transform());
    // The object's own active flag was never touched; the inactive parent alone disables it.
    EXPECT_EQ(counter->disables, 1);
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    // One call came when the component was added and the second when the object left the inactive
    // parent.
    EXPECT_EQ(counter->enables, 2);
}

TEST(Hierarchy, TagsLayersAndComponentsByInterface)
{
    struct IGreeter {
        virtual ~IGreeter() = default;
        virtual int Hello() const = 0;
    };
    struct Greeter : Component, IGreeter {
        int Hello() const override { return 7; }
    };
    TestDriver driver;
    auto* go = GameObject::Create("G");
    go->AddComponent<Greeter>();
    // IGreeter is not a Component, so the lookup has to test each component for the interface as
    // well as for its class.
    ASSERT_NE(go->GetComponent<IGreeter>(), nullptr);
    EXPECT_EQ(go->GetComponent<IGreeter>()->Hello(), 7);
    EXPECT_EQ(go->tag(), "Untagged");
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    LayerMask::SetLayerName(31, "Transition");
    EXPECT_EQ(LayerMask::NameToLayer("Transition"), 31);
    // An unknown layer name gives -1, which is no valid layer index.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    go->SetName("Renamed");
    // A component has no name of its own here; it reports its object's current one.
    EXPECT_EQ(go->GetComponent<Greeter>()->name(), "Renamed");
}

TEST(RandomNumbers, SeededSequencesRepeatAndStayInRange)
{
    TestDriver driver;
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::Range(0, 5));
    // Seeding with the same number restarts the sequence, so the 20 draws must match one by one.
    Random::InitState(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(0, 5), first[static_cast<size_t>(i)]);
    for (int v : first) {
        EXPECT_GE(v, 0);
        // The upper bound is excluded for integers, so Range(0, 5) gives 0 to 4.
        EXPECT_LT(v, 5);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    float f = Random::value();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
}

TEST(Hierarchy, EulerAnglesReadBackWhatEulerMade)
{
    struct Case {
        float x, y, z;
    };
    // Different angle triples can describe the same rotation, so only triples that eulerAngles
    // gives back unchanged can be listed. Here x stays between -40 and 30, while y goes up to 170
    // and z down to -162.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 0, 90}, Case{0, 0, -162}, Case{30, 0, 0}, Case{0, 45, 0},
                          Case{20, 35, -50}, Case{-40, 170, 10}}) {
        const engine::Vector3 angles = engine::Quaternion::Euler(c.x, c.y, c.z).eulerAngles();
        // Angles are read back from 0 up to 360, so -162 is expected as 198 and -40 as 320.
        auto wrapped = [](float d) { return d < 0 ? d + 360 : d; };
        EXPECT_NEAR(angles.x, wrapped(c.x), 0.01f) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(angles.y, wrapped(c.y), 0.01f) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(angles.z, wrapped(c.z), 0.01f) << c.x << " " << c.y << " " << c.z;
    }
}
