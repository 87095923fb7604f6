/*
 * Checks when destroyed objects really go away and what is seen of them meanwhile. Recorder
 * components write each lifecycle call into a shared journal as "name:Event", so the tests can
 * compare exact call orders, and Ref handles show when an object starts to read as none. Destroy
 * is deferred, while DestroyImmediate takes effect within the call.
 */
#include "Recorder.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using Journal = std::vector<std::string>;

TEST(Destroy, DeferredToTheEndOfTheFrame)
{
    // Destroys its victim during Update and looks at the Ref again straight after the call. The
    // check on victim keeps later frames from destroying it again.
    struct Killer : Component {
        Ref<GameObject> victim;
        bool stillAliveAfterCall{false};
        void Update() override
        {
            if (victim) {
                Destroy(victim.Get());
                stillAliveAfterCall = static_cast<bool>(victim);
            }
        }
    };
    Journal j;
    TestDriver driver;
    auto* victim = GameObject::Create("Victim");
    victim->AddComponent<Recorder>(&j, "victim");
    // Nothing destroys the child directly; it goes with its parent, and in each phase the parent's
    // call comes first.
    GameObject::Create("Child", victim->transform())->AddComponent<Recorder>(&j, "child");
    auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    killer->victim = victim;
    // Drops the Awake and OnEnable entries written while the objects were created, so the journal
    // covers just the one frame.
    j.clear();
    driver.Step();
    EXPECT_TRUE(killer->stillAliveAfterCall);
    // The victim still gets this frame's LateUpdate: destruction waits for the frame's end.
    EXPECT_EQ(j, (Journal{"victim:Start", "child:Start", "victim:Update", "child:Update", "victim:LateUpdate",
                          "child:LateUpdate", "victim:OnDisable", "child:OnDisable", "victim:OnDestroy",
                          "child:OnDestroy"}));
    EXPECT_FALSE(killer->victim);
    EXPECT_EQ(driver.Find("Victim"), nullptr);
}

TEST(Destroy, RefReadsAsNoneAfterDestroy)
{
    Journal j;
    TestDriver driver;
    auto* go = GameObject::Create("A");
    Ref<Recorder> comp = go->AddComponent<Recorder>(&j, "a");
    Ref<GameObject> obj = go;
    Ref<Transform> tr = go->transform();
    ASSERT_TRUE(comp && obj && tr);

    DestroyImmediate(go);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(tr);
    EXPECT_TRUE(comp == nullptr);
    // Access through a dead Ref throws instead of reaching the destroyed component.
    EXPECT_THROW(comp->enabled(), MissingReferenceException);
    // A second destroy of the same object is harmless.
    DestroyImmediate(obj.Get());
    Destroy(obj.Get());
    driver.Step();
    // OnDisable and OnDestroy appear once, so the repeated destroys added nothing. There is no
    // Start because the object was gone before its first frame.
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

TEST(Destroy, ComponentAloneAndWithDelay)
{
    Journal j;
    TestDriver driver;
    auto* go = GameObject::Create("A");
    Ref<Recorder> now = go->AddComponent<Recorder>(&j, "now");
    Ref<Recorder> later = go->AddComponent<Recorder>(&j, "later");
    // Destroying a component leaves its object and the other components in place.
    DestroyImmediate(now.Get());
    EXPECT_FALSE(now);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);

    // The delay runs on the driver's time: after 0.4 s the component is still there, after 0.6 s
    // it is gone.
    Destroy(later.Get(), 0.5f);
    driver.Advance(0.4);
    EXPECT_TRUE(later);
    driver.Advance(0.2);
    EXPECT_FALSE(later);
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST(Destroy, DestroyDuringAwakeNeverReachesTheFirstFrame)
{
    struct SelfDestruct : Component {
        void Awake() override { Destroy(gameObject()); }
    };
    Journal j;
    TestDriver driver;
    // The object asks for its own destruction while the scene loads, yet must still accept the
    // Recorder added after that. It is gone when LoadScene returns, before any Step.
    driver.LoadScene("Test", [&](Scene&) {
        auto* go = GameObject::Create("Gone");
        go->AddComponent<SelfDestruct>();
        go->AddComponent<Recorder>(&j, "gone");
    });
    EXPECT_EQ(driver.Find("Gone"), nullptr);
    driver.Step();
    EXPECT_EQ(std::count(j.begin(), j.end(), "gone:Start"), 0);
}

TEST(Destroy, RefToAnInterfaceFollowsItsComponent)
{
    // Not derived from Component, so the Ref has to follow an object it knows only through an
    // unrelated interface.
    struct IPresenter {
        virtual ~IPresenter() = default;
    };
    struct Presenter : Component, IPresenter {};
    TestDriver driver;
    auto* go = GameObject::Create("P");
    // The cast yields the interface part of the presenter, whose address normally differs from
    // that of its Component part. The Ref must still notice when the component dies.
    Ref<IPresenter> ref = static_cast<IPresenter*>(go->AddComponent<Presenter>());
    EXPECT_TRUE(ref);
    DestroyImmediate(go);
    EXPECT_FALSE(ref);
}
