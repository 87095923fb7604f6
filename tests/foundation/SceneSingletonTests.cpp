/*
 * Follows a scene singleton from registration to destruction, then checks the platform markers and
 * the plain Singleton. A Service registers in its own creation step or when Instance() finds it
 * earlier, and that choice decides whether it is kept across scene loads. HasInstance() reports
 * the registration, and a destroyed object no longer counts. Scene loads and delayed destruction
 * depend on the driver, so where a test calls Step() matters.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "foundation/EditorOnlyObject.h"
#include "foundation/SceneSingleton.h"
#include "foundation/Singleton.h"
#include "foundation/iOSOnlyObject.h"

#include <gtest/gtest.h>
#include <thread>

using namespace engine;
using engine::testing::TestDriver;

namespace {

class Service : public SceneSingleton<Service> {
public:
    int started{0};

protected:
    void Start() override { ++started; }
};

// Asks for the service in its own creation step, before the service's step has run.
class EarlyCaller : public Component {
public:
    Service* seen{nullptr};

protected:
    void Awake() override { seen = Service::Instance(); }
};

} // namespace

TEST(SceneSingleton, NoneBeforeAnyComponentThenFoundAndRegistered)
{
    TestDriver driver;
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_FALSE(Service::HasInstance());

    auto* go = GameObject::Create("Svc");
    // Switched off before the component is added, so its creation step has to wait for
    // SetActive(true).
    go->SetActive(false);
    auto* svc = go->AddComponent<Service>();
    // On an inactive object it is neither registered nor found.
    EXPECT_FALSE(Service::HasInstance());
    EXPECT_EQ(Service::Instance(), nullptr);
    go->SetActive(true);
    // Asked before Instance(), so activation alone must have registered the service and not a
    // lookup.
    EXPECT_TRUE(Service::HasInstance());
    EXPECT_EQ(Service::Instance(), svc);
    // A root instance is kept across loads.
    EXPECT_EQ(go->scene()->name(), "DontDestroyOnLoad");
}

TEST(SceneSingleton, LookupFromAnotherCreationStepRegistersWithoutKeeping)
{
    TestDriver driver;
    EarlyCaller* caller = nullptr;
    Service* svc = nullptr;
    // Caller is created first and still sees the service made after it, so creation steps must
    // wait until this callback has built the whole scene.
    driver.LoadScene("A", [&](Scene&) {
        caller = GameObject::Create("Caller")->AddComponent<EarlyCaller>();
        svc = GameObject::Create("Svc")->AddComponent<Service>();
    });
    EXPECT_EQ(caller->seen, svc);
    EXPECT_TRUE(Service::HasInstance());
    // Its own creation step found itself registered and did nothing: not kept.
    EXPECT_EQ(svc->gameObject()->scene()->name(), "A");
    EXPECT_TRUE(driver.log().Entries(LogType::Warning).empty());
}

TEST(SceneSingleton, DuplicateOnReloadIsDestroyedAndTheFirstStays)
{
    TestDriver driver;
    driver.LoadScene("Main", [](Scene&) {
        GameObject::Create("Svc")->AddComponent<Service>();
        GameObject::Create("Other");
    });
    Service* first = Service::Instance();
    // Stops the test here, because first is dereferenced further down.
    ASSERT_NE(first, nullptr);
    // Builds a second Service while the first, kept as a root object, is still alive.
    SceneManager::LoadScene("Main");
    driver.Step();
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<Service>().size(), 1u);
    // The duplicate's object went before its first frame.
    EXPECT_EQ(first->started, 1);
    // Only the duplicate's object is removed, and the rest of the reloaded scene stays.
    EXPECT_NE(driver.Find("Other"), nullptr);
}

TEST(SceneSingleton, ChildObjectWarnsOnceAndGoesWithItsScene)
{
    TestDriver driver;
    // Registers an empty scene under this name so that the later load by name can find it.
    SceneManager::RegisterScene("Next", [](Scene&) {});
    driver.LoadScene("A", [](Scene&) {
        auto* parent = GameObject::Create("Parent");
        // Only root objects can be kept across loads, so this child registers with a warning and
        // stays in scene A.
        GameObject::Create("Svc", parent->transform())->AddComponent<Service>();
    });
    EXPECT_TRUE(Service::HasInstance());
    auto warnings = driver.log().Entries(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].context, "Svc");
    SceneManager::LoadScene("Next");
    // No Step() comes before this check: the load itself must already have cleared the
    // registration.
    EXPECT_FALSE(Service::HasInstance());
    EXPECT_EQ(Service::Instance(), nullptr);
}

TEST(SceneSingleton, DestroyedInstanceCountsAsNone)
{
    TestDriver driver;
    auto* go = GameObject::Create("Svc");
    go->AddComponent<Service>();
    ASSERT_TRUE(Service::HasInstance());
    Destroy(go);
    EXPECT_TRUE(Service::HasInstance()); // until the frame's end
    driver.Step();
    EXPECT_FALSE(Service::HasInstance());
    EXPECT_EQ(Service::Instance(), nullptr);
    // The destroyed service must not block its successor, which registers as if it were the first.
    auto* again = GameObject::Create("Svc2")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), again);
}

TEST(SceneSingleton, HasInstanceIsSafeFromAnotherThread)
{
    TestDriver driver;
    // Both variables are shared between the two threads, so they must be atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!stop) {
            (void)Service::HasInstance();
            ++reads;
        }
    });
    // Waits for the first read. Otherwise the 50 rounds could be over before the reader has
    // started.
    while (reads.load() == 0)
        std::this_thread::yield();
    // Each round registers a service and destroys it at once, so the reader can meet both states
    // and the moments between them.
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("Svc");
        go->AddComponent<Service>();
        DestroyImmediate(go);
        driver.Step();
    }
    stop = true;
    // Must come before the function ends: the reader uses stop and reads by reference, and
    // destroying a std::thread that is still joinable terminates the program.
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_FALSE(Service::HasInstance());
}

TEST(PlatformMarkers, ObjectsNeverReachTheirFirstFrameOnADevice)
{
    // The pointer is set only after AddComponent returns. That is early enough because Start waits
    // for the first frame.
    struct Probe : Component {
        bool* started{nullptr};
        void Start() override { *started = true; }
    };
    TestDriver driver;
    bool iosStarted = false, editorStarted = false;
    driver.LoadScene("A", [&](Scene&) {
        auto* ios = GameObject::Create("IosOnly");
        ios->AddComponent<iOSOnlyObject>();
        // The probe sits on a child, which shows that the marker takes its whole subtree along.
        // The editor probe below shares the marker's object instead.
        GameObject::Create("Child", ios->transform())->AddComponent<Probe>()->started = &iosStarted;
        auto* editor = GameObject::Create("EditorOnly");
        editor->AddComponent<EditorOnlyObject>();
        editor->AddComponent<Probe>()->started = &editorStarted;
    });
    driver.Step();
    EXPECT_FALSE(iosStarted);
    EXPECT_FALSE(editorStarted);
    EXPECT_EQ(driver.Find("IosOnly"), nullptr);
    EXPECT_EQ(driver.Find("EditorOnly"), nullptr);
    EXPECT_FALSE(iOSOnlyObject::HasInstance());
}

TEST(Singleton, CreatedOnceOnFirstUse)
{
    struct Counter {
        int value{0};
    };
    struct Holder : Singleton<Counter> {};
    // Counter is local to this test, so no other test can have created or changed its instance.
    // The value written here is read back through a later call, which must return the same object.
    Singleton<Counter>::Instance().value = 3;
    EXPECT_EQ(Singleton<Counter>::Instance().value, 3);
    EXPECT_EQ(&Singleton<Counter>::Instance(), &Singleton<Counter>::Instance());
}
