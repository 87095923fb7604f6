/*
 * Checks what a scene load destroys and keeps, when the switch happens inside and outside a frame,
 * how an asynchronous load reports its end and which objects the lookups see. A scene is a name
 * with a builder callback, given to RegisterScene or to the driver's LoadScene; loading the name
 * runs the builder. Recorder components append entries such as "local:OnDestroy" to a journal,
 * which the tests clear after setup so that only the effects of the load remain.
 */
#include "Recorder.h"
#include "engine/Lifetime.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using Journal = std::vector<std::string>;

TEST(Scenes, KeptObjectsSurviveLoadScene)
{
    Journal j;
    TestDriver driver;
    SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("InB"); });
    driver.LoadScene("A", [&](Scene&) {
        auto* keep = GameObject::Create("Keep");
        keep->AddComponent<Recorder>(&j, "keep");
        DontDestroyOnLoad(keep);
        GameObject::Create("Local")->AddComponent<Recorder>(&j, "local");
    });
    j.clear();
    SceneManager::LoadScene("B");
    // LoadScene was called outside a frame, so the switch is complete when it returns and no step
    // is needed. The absence of any "keep" entry shows that the kept object was neither disabled
    // nor destroyed on the way.
    EXPECT_EQ(j, (Journal{"local:OnDisable", "local:OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    EXPECT_NE(driver.Find("Keep"), nullptr);
    EXPECT_NE(driver.Find("InB"), nullptr);
    EXPECT_EQ(driver.Find("Local"), nullptr);
    // Kept objects are found by lookups.
    EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
}

TEST(Scenes, DontDestroyOnLoadOfAChildWarnsAndKeepsNothing)
{
    TestDriver driver;
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    DontDestroyOnLoad(child);
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "only works for root"));
    // The refused call leaves the child in the scene it was created in; its root is not kept in
    // its place.
    EXPECT_EQ(child->scene(), SceneManager::GetActiveScene());
}

TEST(Scenes, LoadInsideAFrameRunsAtItsEnd)
{
    struct Loader : Component {
        std::string* seen{nullptr};
        void Update() override
        {
            SceneManager::LoadScene("B");
            *seen = SceneManager::GetActiveScene()->name();
        }
    };
    TestDriver driver;
    std::string seen;
    Journal j;
    SceneManager::RegisterScene("B", [](Scene&) {});
    driver.LoadScene("A", [&](Scene&) {
        GameObject::Create("L")->AddComponent<Loader>()->seen = &seen;
        GameObject::Create("R")->AddComponent<Recorder>(&j, "r");
    });
    // Cleared before the first step, which is why Start still appears in the expected list below.
    j.clear();
    driver.Step();
    EXPECT_EQ(seen, "A");
    // The rest of the frame still ran in the old scene.
    EXPECT_EQ(j, (Journal{"r:Start", "r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST(Scenes, AsyncLoadCompletesInALaterFrame)
{
    struct Starter : Component {
        // Points at the test's own variable, so the operation can be examined after the component
        // has gone with its scene.
        std::shared_ptr<AsyncOperation>* op{nullptr};
        void Update() override
        {
            // Update runs every frame; the filled pointer keeps a second frame from requesting the
            // load again.
            if (!*op)
                *op = SceneManager::LoadSceneAsync("Main");
        }
    };
    TestDriver driver;
    std::vector<std::string> loaded;
    auto connection =
        SceneManager::sceneLoaded().Connect([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
    SceneManager::RegisterScene("Main", [](Scene&) { GameObject::Create("MainRoot"); });
    std::shared_ptr<AsyncOperation> op;
    GameObject::Create("Starter")->AddComponent<Starter>()->op = &op;

    driver.Step();
    ASSERT_NE(op, nullptr);
    bool completed = false;
    // Attached after the request but before the load is done, so the callback has to wait for the
    // step that finishes it.
    op->OnCompleted([&] { completed = true; });
    // Neither the call nor the rest of its frame switches scenes.
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(loaded.empty());
    EXPECT_NE(SceneManager::GetActiveScene()->name(), "Main");
    driver.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    // A single entry: the event is raised once for the load, in the same step that marks the
    // operation done.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Main"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    EXPECT_NE(driver.Find("MainRoot"), nullptr);
    EXPECT_EQ(SceneManager::LoadRequests(), (std::vector<std::string>{"Main"}));
}

TEST(Scenes, ReloadAndUnknownNames)
{
    TestDriver driver;
    int builds = 0;
    driver.LoadScene("A", [&](Scene&) {
        ++builds;
        GameObject::Create("X");
    });
    SceneManager::LoadScene(SceneManager::GetActiveScene()->name());
    EXPECT_EQ(builds, 2);
    // The reload ran the builder a second time, and one root rather than two shows that the first
    // X was removed.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);

    SceneManager::LoadScene("Nope");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    // One error for each of the two calls. The asynchronous form also returns null, so callers
    // must check the result before using it; the active scene stays loaded in both cases.
    EXPECT_EQ(driver.log().Count(LogType::Error), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}

TEST(Scenes, LookupsSeeActiveObjectsOnlyUnlessAsked)
{
    struct Marker : Component {};
    TestDriver driver;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    b->AddComponent<Marker>();
    b->SetTag("LoadingIndicator");
    // Only the parent is switched off. B's own flag is untouched, yet lookups treat it as inactive
    // because an ancestor is.
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("LoadingIndicator"), nullptr);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    // The driver's Find also sees inactive objects, unlike GameObject::Find, so it can tell a
    // hidden object from a missing one.
    EXPECT_NE(driver.Find("A/B"), nullptr);
    a->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("LoadingIndicator"), b);
    EXPECT_EQ(GameObject::Find("A/B"), b);
    // The search towards the parents starts at the object itself: B's own Transform is returned,
    // not A's.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), b->GetComponent<Marker>());
}
