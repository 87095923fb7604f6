/*
 * Runs the engine's component callbacks frame by frame and compares the exact order in which they
 * fire with an expected list. Components append "label:step" strings to a journal that the test
 * owns, and a TestDriver loads scenes and advances frames. Most tests follow one cycle: build
 * objects, clear the journal so setup steps don't count, step the driver, then compare. Two tests
 * read flags on small local components instead, because they ask what an Awake could see rather
 * than when it ran.
 */
#include "Recorder.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using Journal = std::vector<std::string>;

namespace {

// Matching on the colon as well keeps "Update" from picking up "root:LateUpdate", which ends with
// "Update" but not with ":Update". The order of the entries is preserved, so callers can compare
// sequences.
Journal Only(const Journal& j, const std::string& step)
{
    Journal out;
    for (auto& e : j)
        if (e.ends_with(":" + step))
            out.push_back(e);
    return out;
}

} // namespace

TEST(Lifecycle, SceneWithNestedAndInactiveObjects)
{
    // Declared before the driver and so destroyed after it: the recorders hold this address, and a
    // step recorded while the driver is torn down must still find a live vector.
    Journal j;
    TestDriver driver;
    driver.LoadScene("Test", [&](Scene&) {
        auto* root = GameObject::Create("Root");
        root->AddComponent<Recorder>(&j, "root");
        auto* child = GameObject::Create("Child", root->transform());
        child->AddComponent<Recorder>(&j, "child");
        auto* hidden = GameObject::Create("Hidden", root->transform());
        hidden->AddComponent<Recorder>(&j, "hidden");
        // Switching off after AddComponent is early enough here, because waking waits until the
        // builder returns.
        hidden->SetActive(false);
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(j.empty());
    });
    // Each object gets Awake and OnEnable together before the next one wakes, parent first; it is
    // not all Awakes and then all OnEnables.
    EXPECT_EQ(j, (Journal{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));

    j.clear();
    driver.Step();
    EXPECT_EQ(j, (Journal{"root:Start", "child:Start", "root:Update", "child:Update", "root:LateUpdate",
                          "child:LateUpdate"}));

    // The inactive object's component is created on first activation and starts next frame.
    j.clear();
    driver.Find("Root/Hidden")->SetActive(true);
    EXPECT_EQ(j, (Journal{"hidden:Awake", "hidden:OnEnable"}));
    j.clear();
    driver.Step();
    // Filtered because root and child also record their updates in this frame; neither may start a
    // second time.
    EXPECT_EQ(Only(j, "Start"), (Journal{"hidden:Start"}));

    // Deactivating a parent disables the enabled descendants; reactivating enables them again.
    j.clear();
    driver.Find("Root")->SetActive(false);
    // The hidden object is in the list because it was activated above.
    EXPECT_EQ(j, (Journal{"root:OnDisable", "child:OnDisable", "hidden:OnDisable"}));
    j.clear();
    driver.Step();
    EXPECT_TRUE(j.empty());
    driver.Find("Root")->SetActive(true);
    EXPECT_EQ(j, (Journal{"root:OnEnable", "child:OnEnable", "hidden:OnEnable"}));
}

TEST(Lifecycle, DisabledComponentWaitsForStartAndSkipsUpdate)
{
    Journal j;
    TestDriver driver;
    auto* go = GameObject::Create("A");
    // Outside LoadScene the component wakes inside AddComponent, so the SetEnabled(false) below
    // comes after OnEnable but before any Start.
    auto* r = go->AddComponent<Recorder>(&j, "a");
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
    r->SetEnabled(false);
    j.clear();
    driver.Steps(2);
    EXPECT_TRUE(j.empty());
    r->SetEnabled(true);
    driver.Step();
    // The Start missed while disabled is postponed, not lost, and Update follows it in the same
    // frame.
    EXPECT_EQ(j, (Journal{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ExecutionOrderDecidesStartAndUpdate)
{
    Journal j;
    TestDriver driver;
    driver.LoadScene("Test", [&](Scene&) {
        // Created in the order late, early, plain, so creation order alone would fail the checks.
        // Setting the order after AddComponent still works, since sorting matters only from the
        // first step.
        GameObject::Create("Late")->AddComponent<Recorder>(&j, "late")->order = 10;
        GameObject::Create("Early")->AddComponent<Recorder>(&j, "early")->order = -10;
        GameObject::Create("Plain")->AddComponent<Recorder>(&j, "plain");
    });
    j.clear();
    driver.Step();
    EXPECT_EQ(Only(j, "Start"), (Journal{"early:Start", "plain:Start", "late:Start"}));
    EXPECT_EQ(Only(j, "Update"), (Journal{"early:Update", "plain:Update", "late:Update"}));
}

TEST(Lifecycle, ExceptionInUpdateIsLoggedAndTheNextComponentStillUpdates)
{
    Journal j;
    TestDriver driver;
    GameObject::Create("Bad")->AddComponent<Recorder>(&j, "bad")->throwInUpdate = true;
    GameObject::Create("Good")->AddComponent<Recorder>(&j, "good");
    j.clear();
    driver.Steps(2);
    // The throwing component is neither disabled nor dropped: it is called again in the second
    // frame, giving two logged exceptions for two steps.
    EXPECT_EQ(Only(j, "Update"), (Journal{"bad:Update", "good:Update", "bad:Update", "good:Update"}));
    EXPECT_EQ(driver.log().Count(LogType::Exception), 2u);
    auto entries = driver.log().Entries(LogType::Exception);
    EXPECT_EQ(entries.front().message, "boom in bad");
    EXPECT_EQ(entries.front().context, "Bad");
}

TEST(Lifecycle, ApplicationPauseAndQuitReachActiveComponents)
{
    Journal j;
    TestDriver driver;
    GameObject::Create("A")->AddComponent<Recorder>(&j, "a");
    auto* off = GameObject::Create("Off");
    // Deactivated before the component is added; the other way round, AddComponent would wake it
    // at once.
    off->SetActive(false);
    off->AddComponent<Recorder>(&j, "off");
    j.clear();
    driver.engine().SendApplicationPause(true);
    driver.engine().SendApplicationPause(false);
    EXPECT_EQ(j, (Journal{"a:Pause", "a:Resume"}));
    j.clear();
    driver.engine().Quit();
    // The component on the inactive object never woke, so it gets no OnDestroy either.
    EXPECT_EQ(j, (Journal{"a:Quit", "a:OnDisable", "a:OnDestroy"}));
}

TEST(Lifecycle, LookupFromAnotherAwakeFindsComponentNotYetAwake)
{
    struct Target : Component {
        bool awake{false};
        void Awake() override { awake = true; }
    };
    struct Seeker : Component {
        Target* found{nullptr};
        // Starts true so that the false expected below can only come from Seeker's Awake having
        // run.
        bool targetWasAwake{true};
        void Awake() override
        {
            found = FindObjectOfType<Target>();
            targetWasAwake = found && found->awake;
        }
    };
    TestDriver driver;
    Seeker* seeker = nullptr;
    driver.LoadScene("Test", [&](Scene&) {
        seeker = GameObject::Create("Seeker")->AddComponent<Seeker>();
        GameObject::Create("Target")->AddComponent<Target>();
    });
    ASSERT_NE(seeker->found, nullptr);
    EXPECT_FALSE(seeker->targetWasAwake);
    EXPECT_TRUE(seeker->found->awake);
}

TEST(Lifecycle, InstantiateBuildsTheWholeTemplateBeforeAwake)
{
    struct Part : Component {
        // -1 tells "Awake never ran" apart from "ran with no children".
        int childrenAtAwake{-1};
        void Awake() override { childrenAtAwake = transform()->childCount(); }
    };
    TestDriver driver;
    auto* parent = GameObject::Create("Parent");
    Prefab row([](Transform* p) {
        auto* go = GameObject::Create("Row", p);
        // Added before the label on purpose: if Awake ran right here, it would count 0 children
        // instead of 1.
        go->AddComponent<Part>();
        GameObject::Create("Label", go->transform());
        return go;
    });
    auto* part = Instantiate<Part>(row, parent->transform());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->childrenAtAwake, 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject(), part->gameObject());
}

namespace {
// Steps of a class that has only one of the two: the frames soon stop calling it for the other.
class Plain : public Component {};
class OnlyUpdate : public Component {
public:
    OnlyUpdate(Journal* j, std::string label, int order = 0) : _j(j), _label(std::move(label)), _order(order)
    {}
    int ExecutionOrder() const override { return _order; }

protected:
    void Update() override { _j->push_back(_label + ":Update"); }

private:
    Journal* _j;
    std::string _label;
    int _order;
};
class OnlyLateUpdate : public Component {
public:
    OnlyLateUpdate(Journal* j, std::string label) : _j(j), _label(std::move(label)) {}

protected:
    void LateUpdate() override { _j->push_back(_label + ":LateUpdate"); }

private:
    Journal* _j;
    std::string _label;
};
} // namespace

// Classes without a step of their own drop out of the frame's lists; those with one keep being
// called in execution order, across frames, after a pause while disabled and beside newcomers.
TEST(Lifecycle, UpdatesKeepTheirOrderWhileClassesWithoutThemLeaveTheLists)
{
    Journal j;
    TestDriver driver;
    OnlyUpdate* second = nullptr;
    driver.LoadScene("Test", [&](Scene&) {
        auto* go = GameObject::Create("Mixed");
        go->AddComponent<Plain>();
        go->AddComponent<OnlyLateUpdate>(&j, "late");
        second = go->AddComponent<OnlyUpdate>(&j, "second");
        go->AddComponent<Plain>();
        go->AddComponent<OnlyUpdate>(&j, "third");
    });
    // Enough frames for the lists to settle before the order is checked.
    driver.Steps(2);
    j.clear();
    driver.Step();
    EXPECT_EQ(j, (Journal{"second:Update", "third:Update", "late:LateUpdate"}));

    // Disabled for one frame, then enabled again: it must return to its place ahead of "third",
    // which shares its order 0, and not join at the end.
    second->SetEnabled(false);
    driver.Step();
    second->SetEnabled(true);
    // Created last, but order -5 puts it ahead of those with order 0.
    GameObject::Create("Newcomer")->AddComponent<OnlyUpdate>(&j, "first", -5);
    driver.Step();
    j.clear();
    driver.Steps(2);
    EXPECT_EQ(j, (Journal{"first:Update", "second:Update", "third:Update", "late:LateUpdate", "first:Update",
                          "second:Update", "third:Update", "late:LateUpdate"}));
}

namespace {
// Enables another component from its Start.
class Enabler : public engine::Component {
public:
    explicit Enabler(engine::Component* target) : _target(target) {}

protected:
    void Start() override { _target->SetEnabled(true); }

private:
    engine::Component* _target;
};
} // namespace

// Frames with nothing newly enabled leave the unstarted alone; a component enabled after a quiet
// spell, or from the Start of one after it in the order, still starts in the next frame.
TEST(Lifecycle, AComponentEnabledAfterTheStartStepStartsInTheNextFrame)
{
    Journal j;
    TestDriver driver;
    auto* waiting = GameObject::Create("Waiting")->AddComponent<Recorder>(&j, "waiting");
    // Order -10 gives this component its turn before the Enabler's, so it has already been passed
    // over when that Start enables it.
    waiting->order = -10;
    waiting->SetEnabled(false);
    GameObject::Create("Enabler")->AddComponent<Enabler>(waiting);
    auto* later = GameObject::Create("Later")->AddComponent<Recorder>(&j, "later");
    later->SetEnabled(false);
    j.clear();
    driver.Step();
    EXPECT_EQ(j, (Journal{"waiting:OnEnable"})) << "enabled after its turn in this frame's start step";
    j.clear();
    driver.Step();
    EXPECT_EQ(Only(j, "Start"), (Journal{"waiting:Start"}));

    // The quiet spell: five frames in which nothing is newly enabled.
    driver.Steps(5);
    j.clear();
    later->SetEnabled(true);
    driver.Step();
    EXPECT_EQ(j, (Journal{"later:OnEnable", "later:Start", "waiting:Update", "later:Update",
                          "waiting:LateUpdate", "later:LateUpdate"}));
}

// A frame hook may remove itself and a later one while it runs: it finishes, the later one does
// not run, and the rest of the phase does.
TEST(Lifecycle, AFrameHookRemovingItselfAndAnotherFinishesItsRun)
{
    TestDriver driver;
    Journal j;
    Connection first, second, third;
    const std::string label = "first";
    // The label is captured by value and read after the hook disconnects itself, so the running
    // callable must stay alive until it returns. The connections are captured by reference because
    // they are assigned only after the lambda is made.
    first = driver.engine().AddFrameHook(FramePhase::AfterUpdate, [&j, &first, &second, label] {
        first.Disconnect();
        second.Disconnect();
        j.push_back(label + " ran");
    });
    second = driver.engine().AddFrameHook(FramePhase::AfterUpdate, [&] { j.push_back("second ran"); });
    third = driver.engine().AddFrameHook(FramePhase::AfterUpdate, [&] { j.push_back("third ran"); });
    driver.Steps(2);
    // Frame one runs first and third, frame two only third.
    EXPECT_EQ(j, (Journal{"first ran", "third ran", "third ran"}));
}
