/*
 * Checks when time-based and frame-based streams deliver, and what ends them. Apart from the last
 * test, each one runs a TestDriver, mostly with a fixed step, so that the due frame can be
 * computed by hand. Streams are subscribed first and the driver is stepped afterwards; callbacks
 * note a frame number, a count or a journal entry to compare. Streams end by disposing the
 * subscription or through the life of an owning component.
 */
#include "engine/Lifetime.h"
#include "engine/Time.h"
#include "engine/rx/Rx.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::rx;
using engine::testing::TestDriver;

namespace {

// Writes its frame callbacks into a journal the test owns. With a null journal it stays silent and
// serves only as the component that streams are bound to.
struct Owner : Component {
    std::vector<std::string>* journal{nullptr};
    void Update() override
    {
        if (journal)
            journal->push_back("Update");
    }
    void LateUpdate() override
    {
        if (journal)
            journal->push_back("LateUpdate");
    }
};

} // namespace

TEST(RxTimer, FiresOnTheFirstFrameWhoseTimeReachesIt)
{
    struct Case {
        double step;
        double seconds;
        int64_t firingFrame;
    };
    for (Case c : {Case{1.0 / 60, 0.25, 15}, Case{0.1, 0.25, 3}, Case{0.25, 0.25, 1}, Case{0.1, 0, 1}}) {
        // A new driver for each case starts the frame count again from 0.
        TestDriver driver({}, c.step);
        // A value no frame has, so a timer that never fires can't pass. A second firing within the
        // 30 steps would overwrite the frame and fail too.
        int64_t firedAt = -1;
        bool done = false;
        Timer(c.seconds).Subscribe([&](int64_t) { firedAt = Time::frameCount(); }, [&] { done = true; });
        driver.Steps(30);
        EXPECT_EQ(firedAt, c.firingFrame) << c.step << " " << c.seconds;
        EXPECT_TRUE(done);
    }
}

TEST(RxTimer, FollowsScaledTime)
{
    TestDriver driver({}, 0.1);
    // Each step of 0.1 s now moves game time by 0.05 s, so 0.25 s is reached at the fifth step.
    driver.engine().SetTimeScale(0.5);
    int fired = 0;
    Timer(0.25).Subscribe([&](int64_t) { ++fired; });
    driver.Steps(4); // 0.2 s of game time
    EXPECT_EQ(fired, 0);
    driver.Step();
    EXPECT_EQ(fired, 1);
}

TEST(RxTimer, RepeatingScheduleAtOnceThenEveryPeriodCancelsCleanly)
{
    TestDriver driver({}, 0.5);
    std::vector<int64_t> frames;
    auto probe = Timer(0, 1.0).Subscribe([&](int64_t) { frames.push_back(Time::frameCount()); });
    driver.Steps(5); // frames 1..5 at 0.5 s each; the schedule is 0, 1, 2 s from subscribing
    // Time is 0.5 s at frame 1, 1 s at frame 2 and 2 s at frame 4. The next firing, at 3 s, would
    // fall on frame 6, after the disposal.
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 4}));
    probe.Dispose();
    driver.Steps(6);
    EXPECT_EQ(frames.size(), 3u);
    // Shows that the engine went on running, so the silence comes from the disposal.
    EXPECT_EQ(driver.engine().time().frameCount, 11);
}

TEST(RxTimer, ADisposedDeferredTimerEndsTheWorkItMade)
{
    // The made stream's own steps (a Do, a save on arrival) must stop with the subscription too,
    // not only the subscriber's callbacks.
    TestDriver driver({}, 0.1);
    int made = 0, inner = 0, delivered = 0;
    // The factory runs once for each subscription, so each subscriber gets a timer and a Do step
    // of its own.
    auto deferred = Observable<int64_t>::Defer([&] {
        ++made;
        return Timer(0.25).Do([&](int64_t) { ++inner; });
    });
    auto kept = deferred.Subscribe([&](int64_t) { ++delivered; });
    auto dropped = deferred.Subscribe([&](int64_t) { ++delivered; });
    // Disposed before any step, so of the two timers made only the kept one reaches its Do.
    dropped.Dispose();
    driver.Steps(5);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(delivered, 1);
}

TEST(RxTimer, FrameStreams)
{
    TestDriver driver;
    std::vector<std::string> journal;
    auto* owner = GameObject::Create("o")->AddComponent<Owner>();
    owner->journal = &journal;
    // Runs one frame and discards its entries, so that the journal below starts with the streams
    // in place.
    driver.Step();
    journal.clear();

    auto update =
        EveryUpdate().Subscribe([&](int64_t n) { journal.push_back("every:" + std::to_string(n)); });
    auto late = EveryLateUpdate().Subscribe([&](int64_t) { journal.push_back("late"); });
    auto end = EveryEndOfFrame().Subscribe([&](int64_t) { journal.push_back("end"); });
    rx::NextFrame().Subscribe([&](int64_t) { journal.push_back("next"); });
    TimerFrame(2).Subscribe([&](int64_t) { journal.push_back("two"); });
    driver.Step();
    // Update streams run after the components' Update and before LateUpdate; late and end-of-frame
    // streams follow. The counter of EveryUpdate starts at 0.
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "every:0", "next", "LateUpdate", "late", "end"}));
    journal.clear();
    driver.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "every:1", "two", "LateUpdate", "late", "end"}));
    update.Dispose();
    late.Dispose();
    end.Dispose();
    journal.clear();
    driver.Step();
    // The one-shot streams have ended by themselves and the others were disposed, leaving only the
    // component's entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "LateUpdate"}));
}

TEST(RxTimer, TimerBoundUntilDisabledEndsAtDisable)
{
    TestDriver driver({}, 0.5);
    auto* go = GameObject::Create("screen");
    auto* owner = go->AddComponent<Owner>();
    int fired = 0;
    bool completed = false;
    Timer(4).TakeUntilDisable(owner).Subscribe([&](int64_t) { ++fired; }, [&] { completed = true; });
    EveryUpdate().TakeUntilDestroy(owner).Subscribe([&](int64_t) {});
    driver.Step();
    // Disabling completes the stream at once, with no further step, and long before the 4 s are
    // up.
    go->SetActive(false);
    EXPECT_TRUE(completed);
    driver.Advance(5);
    EXPECT_EQ(fired, 0);
}

TEST(RxTimer, DelayAndWaitUntil)
{
    TestDriver driver({}, 0.1);
    Subject<int> score;
    std::vector<std::string> seen;
    score.AsObservable().Delay(0.5).Subscribe(
        [&](int v) { seen.push_back(std::to_string(v) + "@" + std::to_string(Time::frameCount())); });
    score.OnNext(3); // frame 0
    driver.Steps(2);
    score.OnNext(4); // after frame 2
    driver.Steps(10);
    // At 0.1 s a step the delay is five frames, counted from each value's own arrival: 0 + 5 and 2
    // + 5.
    EXPECT_EQ(seen, (std::vector<std::string>{"3@5", "4@7"}));

    bool ready = false;
    int64_t doneAt = -1;
    EveryUpdateUntil([&] { return ready; }).Subscribe([&](Unit) { doneAt = Time::frameCount(); });
    driver.Steps(2);
    ready = true;
    driver.Steps(2);
    // Twelve frames have run before this stream and two more while it waits, so the condition is
    // first seen true at frame 15. The step after that must not deliver again.
    EXPECT_EQ(doneAt, 15);
}

TEST(RxTimer, ObserveEveryValueChangedSamplesWhileEnabled)
{
    TestDriver driver;
    auto* go = GameObject::Create("row");
    auto* owner = go->AddComponent<Owner>();
    int value = 1;
    std::vector<int> seen;
    bool ended = false;
    ObserveEveryValueChanged<int>(owner, [&] {
        return value;
    }).Subscribe([&](int v) { seen.push_back(v); }, [&] { ended = true; });
    driver.Step();
    value = 2;
    driver.Step();
    // The value is unchanged in this frame, so nothing is added.
    driver.Step();
    go->SetActive(false);
    value = 3;
    driver.Step();
    go->SetActive(true);
    driver.Step();
    Destroy(go);
    driver.Steps(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ended);
}

// No driver is created here. The failure reaches the error callback without any frame being run.
TEST(RxTimer, WithoutEngineTheStreamFails)
{
    std::string error;
    Timer(1).Subscribe([](int64_t) {}, [&](std::exception_ptr e) { error = ErrorMessage(e); });
    EXPECT_EQ(error, "No engine is running to drive the stream.");
}
