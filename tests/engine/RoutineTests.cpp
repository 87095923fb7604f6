/*
 * Checks at which point of a frame coroutines resume and what ends them. The Fixture puts a
 * PhaseMarker and a Host on one object and lets both write to the same journal, so the order of
 * its entries is the order of execution. StartCoroutine runs a routine up to its first co_yield
 * before returning; the driver's steps carry it on from there.
 */
#include "engine/Lifetime.h"
#include "engine/Time.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using Journal = std::vector<std::string>;

namespace {

// Notes each phase of the frame, so a routine's resumption can be placed between them.
struct PhaseMarker : Component {
    // Points at the Fixture's journal without owning it. It must be set before the first frame,
    // since Update writes through it unchecked.
    Journal* journal{nullptr};
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
};

struct Host : Component {
    Journal* journal{nullptr};

    Routine Frames()
    {
        journal->push_back("r:begin");
        co_yield NextFrame{};
        journal->push_back("r:next");
        co_yield WaitForEndOfFrame{};
        journal->push_back("r:end");
    }

    Routine Inner()
    {
        journal->push_back("inner:begin");
        co_yield NextFrame{};
        journal->push_back("inner:end");
    }

    Routine Outer()
    {
        journal->push_back("outer:begin");
        // Yielding a routine makes Outer wait until Inner has ended. Outer then goes on in the
        // same frame, with no frame lost between them.
        co_yield Inner();
        journal->push_back("outer:end");
    }

    Routine Seconds(float s)
    {
        co_yield WaitForSeconds{s};
        journal->push_back("seconds");
    }

    // The flag is read through the pointer at each check, so the variable has to outlive the wait.
    Routine Until(bool* flag)
    {
        co_yield WaitUntil{[flag] { return *flag; }};
        journal->push_back("until");
    }

    Routine Throws()
    {
        // Waiting a frame first makes the exception arise inside a driver step rather than inside
        // StartCoroutine.
        co_yield NextFrame{};
        throw std::runtime_error("routine failed");
    }

    Routine Forever()
    {
        for (;;) {
            journal->push_back("tick");
            co_yield NextFrame{};
        }
    }
};

struct Fixture {
    // Declared before the driver so that it is destroyed after it: the components hold pointers to
    // the journal for as long as the engine lives.
    Journal j;
    TestDriver driver;
    Host* host;
    Fixture()
    {
        auto* go = GameObject::Create("Host");
        go->AddComponent<PhaseMarker>()->journal = &j;
        host = go->AddComponent<Host>();
        host->journal = &j;
        // Gets the object's first frame over with, then drops what it wrote, so each test starts
        // from an empty journal.
        driver.Step();
        j.clear();
    }
};

} // namespace

TEST(Routines, RunAtOnceThenResumeAfterUpdateAndAtEndOfFrame)
{
    Fixture f;
    f.host->StartCoroutine(f.host->Frames());
    EXPECT_EQ(f.j, (Journal{"r:begin"}));
    // A single step is enough for both waits: the end-of-frame wait begun in this frame is met in
    // this same frame, after LateUpdate.
    f.driver.Step();
    EXPECT_EQ(f.j, (Journal{"r:begin", "Update", "r:next", "LateUpdate", "r:end"}));
}

TEST(Routines, NestedRoutineRunsToItsEndFirst)
{
    Fixture f;
    f.host->StartCoroutine(f.host->Outer());
    EXPECT_EQ(f.j, (Journal{"outer:begin", "inner:begin"}));
    f.driver.Step();
    EXPECT_EQ(f.j, (Journal{"outer:begin", "inner:begin", "Update", "inner:end", "outer:end", "LateUpdate"}));
}

TEST(Routines, SecondsFollowScaledTimeAndUntilChecksEachFrame)
{
    Fixture f;
    bool flag = false;
    f.host->StartCoroutine(f.host->Seconds(0.25f));
    f.host->StartCoroutine(f.host->Until(&flag));
    // Short of the 0.25 s wait; the next advance brings the total to 0.3 s and passes it.
    f.driver.Advance(0.2);
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "seconds"), 0);
    f.driver.Advance(0.1);
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "seconds"), 1);
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "until"), 0);
    flag = true;
    f.driver.Step();
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "until"), 1);

    // With time stopped, seconds never pass.
    f.j.clear();
    Time::SetTimeScale(0);
    f.host->StartCoroutine(f.host->Seconds(0.1f));
    // Ten times the wait, but at a time scale of zero it adds nothing to scaled time.
    f.driver.Advance(1);
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "seconds"), 0);
}

TEST(Routines, StopByHandleByDeactivationAndWithTheComponent)
{
    Fixture f;
    auto h = f.host->StartCoroutine(f.host->Forever());
    f.driver.Step();
    f.host->StopCoroutine(h);
    f.driver.Steps(2);
    // One tick comes from the start and one from the single step; the two steps after the stop add
    // none.
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "tick"), 2);

    f.j.clear();
    f.host->StartCoroutine(f.host->Forever());
    f.host->gameObject()->SetActive(false);
    // Reactivating the object does not bring the routine back, so the tick from its start remains
    // the only one.
    f.host->gameObject()->SetActive(true);
    f.driver.Steps(2);
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "tick"), 1);

    f.j.clear();
    f.host->StartCoroutine(f.host->Forever());
    // Removes the component alone, and its routine with it. The fixture's host pointer must not be
    // used after this.
    DestroyImmediate(f.host);
    f.driver.Steps(2);
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "tick"), 1);
}

TEST(Routines, ExceptionIsLoggedAndEndsOnlyThatRoutine)
{
    Fixture f;
    f.host->StartCoroutine(f.host->Throws());
    f.host->StartCoroutine(f.host->Forever());
    f.driver.Steps(2);
    EXPECT_TRUE(f.driver.log().Contains(LogType::Exception, "routine failed"));
    // One tick at the start and one in each of the two steps, although the other routine failed
    // during the first.
    EXPECT_EQ(std::count(f.j.begin(), f.j.end(), "tick"), 3);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused)
{
    Fixture f;
    f.host->gameObject()->SetActive(false);
    // The refusal shows as an empty handle and a logged error, not as an exception.
    EXPECT_FALSE(f.host->StartCoroutine(f.host->Forever()));
    EXPECT_TRUE(f.driver.log().Contains(LogType::Error, "inactive"));
}
