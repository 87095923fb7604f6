/*
 * Runs the object tree helpers on real objects inside a TestDriver, and the JSON reader on a
 * temporary folder. The id of a Tag tells which of several equal components a helper picked or
 * left. Inactive objects are the recurring edge case: the parent search passes over them, while
 * FindComponents and the layer change still reach them.
 */
#include "engine/LayerMask.h"
#include "engine/testing/TestDriver.h"
#include "foundation/JsonFileExtensions.h"
#include "foundation/SceneObjectExtensions.h"
#include "foundation/SceneObjectHelper.h"
#include "platform/json/Record.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using ZarvoHelper::SceneObjectHelper;

namespace {
struct Tag : Component {
    int id{0};
};
// Gives the parent search a starting component that is not itself a Tag.
struct Other : Component {};

struct Settings {
    std::string Name;
    int Count{0};
    // Names the fields that the JSON reader can fill.
    VOXLA_RECORD(Settings, VOXLA_FIELD(Name), VOXLA_FIELD(Count))
};
} // namespace

TEST(SceneObjectHelper, RemoveComponentTakesOnlyTheFirstAndAtOnce)
{
    TestDriver driver;
    auto* go = GameObject::Create("G");
    SceneObjectHelper::RemoveComponent<Tag>(go); // none there: nothing happens
    go->AddComponent<Tag>()->id = 1;
    go->AddComponent<Tag>()->id = 2;
    SceneObjectHelper::RemoveComponent<Tag>(go);
    // No driver.Step() comes before this count, so a removal put off to the frame's end would
    // still leave two.
    auto left = go->GetComponents<Tag>();
    // Must be an ASSERT, because left[0] below is invalid on an empty list.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->id, 2);
}

TEST(SceneObjectHelper, InItselfOrParentSkipsInactiveParents)
{
    TestDriver driver;
    auto* top = GameObject::Create("Top");
    top->AddComponent<Tag>()->id = 1;
    auto* middle = GameObject::Create("Middle", top->transform());
    auto* leaf = GameObject::Create("Leaf", middle->transform());
    auto* other = leaf->AddComponent<Other>();
    // Neither Leaf nor Middle has a Tag, so the search climbs two levels to Top.
    EXPECT_EQ(SceneObjectHelper::GetComponentInItselfOrParent<Tag>(other)->id, 1);
    leaf->AddComponent<Tag>()->id = 3;
    EXPECT_EQ(SceneObjectHelper::GetComponentInItselfOrParent<Tag>(other)->id, 3);
    // Has to be immediate: a plain Destroy would keep the Tag until the frame's end, and the last
    // lookup would still find id 3.
    DestroyImmediate(leaf->GetComponent<Tag>());
    top->SetActive(false);
    EXPECT_EQ(SceneObjectHelper::GetComponentInItselfOrParent<Tag>(other), nullptr);
}

TEST(SceneObjectHelper, FindComponentsSeesInactiveObjectsInOrder)
{
    TestDriver driver;
    auto* a = GameObject::Create("A");
    a->AddComponent<Tag>()->id = 1;
    a->AddComponent<Tag>()->id = 99; // only the first of an object counts
    auto* b = GameObject::Create("B", a->transform());
    b->AddComponent<Tag>()->id = 2;
    b->SetActive(false);
    GameObject::Create("C")->AddComponent<Tag>()->id = 3;
    std::vector<int> ids;
    for (Tag* t : SceneObjectHelper::FindComponents<Tag>())
        ids.push_back(t->id);
    // The order is an object, then its children, then the next root: A, its child B, then C.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

TEST(SceneObjectExtensions, ChangesTheWholeTreeToTheNamedLayer)
{
    TestDriver driver;
    // The name must be known before the change, which looks up the number by name: Slot2 stands
    // for 9.
    LayerMask::SetLayerName(9, "Slot2");
    auto* root = GameObject::Create("R");
    auto* child = GameObject::Create("C", root->transform());
    auto* grandchild = GameObject::Create("G", child->transform());
    grandchild->SetActive(false);
    SceneObjectExtensions::ChangeLayersRecursively(root->transform(), "Slot2");
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(child->layer(), 9);
    EXPECT_EQ(grandchild->layer(), 9);
}

TEST(JsonFileExtensions, MissingFileGivesNoneAndAFileFillsTheRecord)
{
    auto dir = std::filesystem::temp_directory_path() / "voxla-jsonfile-test";
    // Does not fail when the folder is left over from a run that stopped at an ASSERT.
    std::filesystem::create_directories(dir);
    auto path = (dir / "settings.json").string();
    EXPECT_FALSE(JsonFileExtensions::ParseJsonFrom<Settings>((dir / "missing.json").string()));
    // The keys differ from Name and Count in letter case, and extra has no field. Both are
    // tolerated.
    ASSERT_TRUE(platform::File::WriteAllText(path, R"({"name":"x","COUNT":3,"extra":true})"));
    auto settings = JsonFileExtensions::ParseJsonFrom<Settings>(path);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Name, "x");
    EXPECT_EQ(settings->Count, 3);
    ASSERT_TRUE(platform::File::WriteAllText(path, "{not json"));
    // Broken text gives the same empty result as a missing file, so callers cannot tell the two
    // apart by it.
    EXPECT_FALSE(JsonFileExtensions::ParseJsonFrom<Settings>(path));
    std::filesystem::remove_all(dir);
}
