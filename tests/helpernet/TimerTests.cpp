/*
 * Runs one-shot and repeating timers against the real clock and counts their calls. The callbacks
 * come on worker threads, so the counters they share with the test thread are atomics, and
 * Eventually polls them with an upper bound. Disposing a timer ends its calls, whether before the
 * first one, during a series or from inside a call.
 */
#include "helpernet/Async.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace ZarvoHelper;
using namespace std::chrono_literals;

namespace {

// Waits (bounded) until the condition holds.
bool Eventually(const std::function<bool()>& done)
{
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

} // namespace

TEST(Timers, TimeoutFiresOnceOnAWorkerThread)
{
    std::atomic<int> calls{0};
    std::atomic<bool> otherThread{false};
    const auto main = std::this_thread::get_id();
    auto timer = Async::SetTimeout(
        [&] {
            // Stored before the counter is raised, because the test reads it as soon as the count
            // is above zero.
            otherThread = std::this_thread::get_id() != main;
            ++calls;
        },
        20);
    ASSERT_TRUE(Eventually([&] { return calls > 0; }));
    // Four times the delay, long enough for a wrongly repeated call to show.
    std::this_thread::sleep_for(80ms);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(otherThread);

    // Disposed before it elapses: never called.
    std::atomic<int> never{0};
    auto cancelled = Async::SetTimeout([&] { ++never; }, 200);
    cancelled->Dispose();
    // Waits past the 200 ms at which the call was due.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(never, 0);
}

TEST(Timers, IntervalRepeatsOverlapsAndStopsOnDispose)
{
    std::atomic<int> calls{0};
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    auto timer = Async::SetInterval(
        [&] {
            int now = ++inside;
            mostInside = std::max(mostInside.load(), now);
            ++calls;
            std::this_thread::sleep_for(35ms); // longer than the period: the next elapse does not wait
            --inside;
        },
        10);
    ASSERT_TRUE(Eventually([&] { return calls >= 4; }));
    timer->Dispose();
    // Disposal waits for the calls in flight; none follows.
    EXPECT_EQ(inside, 0);
    int after = calls;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(calls, after);
    // Calls of 35 ms started every 10 ms overlap; two at once are enough to show it.
    EXPECT_GE(mostInside, 2);
}

TEST(Timers, BadDelaysAreRefusedAndAThrowingMethodIsContained)
{
    EXPECT_THROW(Async::SetInterval([] {}, 0), std::invalid_argument);
    EXPECT_THROW(Async::SetTimeout([] {}, -5), std::invalid_argument);

    std::atomic<int> calls{0};
    auto timer = Async::SetInterval(
        [&] {
            ++calls;
            throw std::runtime_error("tick failed");
        },
        5);
    // The second call shows that an exception does not stop the interval.
    EXPECT_TRUE(Eventually([&] { return calls >= 2; }));

    // A timer may be disposed from inside its own call.
    std::unique_ptr<Timer> self;
    std::atomic<int> selfCalls{0};
    std::atomic<bool> ready{false};
    self = Async::SetInterval(
        [&] {
            // The first call can come before SetInterval has returned, while self is still null,
            // so it waits for the assignment.
            while (!ready)
                std::this_thread::yield();
            // The atomic increment gives the value 1 to a single call, so Dispose runs once.
            if (++selfCalls == 1)
                self->Dispose();
        },
        5);
    ready = true;
    ASSERT_TRUE(Eventually([&] { return selfCalls >= 1; }));
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(selfCalls, 1);
}
