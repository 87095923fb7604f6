#include "engine/testing/TestDriver.h"
#include "platform/BackgroundTasks.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// Held by a task's work: its destruction waits until the test lets it go (or gives up).
struct SlowToFree {
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool freeing{false};
        bool released{false};
        bool releasedInTime{false};
    };
    std::shared_ptr<Gate> gate;
    ~SlowToFree()
    {
        if (!gate)
            return;
        std::unique_lock lock(gate->mutex);
        gate->freeing = true;
        gate->changed.notify_all();
        gate->releasedInTime =
            gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->released; });
    }
};

// What a task's work holds is freed on its own thread before the task counts as finished, so that
// the main loop, which joins finished tasks whenever it starts one, never waits for the freeing.
TEST(BackgroundTasks, StartingATaskNeverWaitsForAnEarlierTaskToFreeWhatItHeld)
{
    engine::testing::TestDriver driver;
    auto& tasks = platform::BackgroundTasks::Current();
    auto gate = std::make_shared<SlowToFree::Gate>();
    {
        auto held = std::make_shared<SlowToFree>();
        held->gate = gate;
        tasks.Run<bool>([held = std::move(held)] { return true; }, [](bool) {});
    }
    {
        std::unique_lock lock(gate->mutex);
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->freeing; }));
    }
    std::atomic<bool> secondRan{false};
    tasks.Run<bool>([&] { return secondRan = true; }, [](bool) {});
    {
        std::lock_guard lock(gate->mutex);
        gate->released = true;
        gate->changed.notify_all();
    }
    // The driver's clock is not real time: the tasks are waited for in real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tasks.running() > 0 && std::chrono::steady_clock::now() < until) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(tasks.running(), 0u);
    EXPECT_TRUE(gate->releasedInTime) << "starting the second task waited for the first one's freeing";
    EXPECT_TRUE(secondRan);
}

} // namespace
