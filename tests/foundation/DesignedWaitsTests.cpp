#include "engine/Time.h"
#include "engine/testing/TestDriver.h"
#include "foundation/DesignedWaits.h"

#include <gtest/gtest.h>

// The record holds each designed wait with its own length and the frame times it started and
// ended in: a timer's end is its firing, one disposed first never ends, a fade ends when told.
TEST(DesignedWaits, NotesEachWaitWithItsLengthAndTheFramesItStartedAndEndedIn)
{
    engine::testing::TestDriver driver(engine::ApplicationInfo{}, 0.1);
    driver.Step();
    int fired = 0;
    auto pause = DesignedWaits::Timer("pause", 0.25).Subscribe([&](int64_t) { ++fired; });
    auto dropped = DesignedWaits::Timer("dropped", 0.25).Subscribe([](int64_t) {});
    const uint64_t fade = DesignedWaits::Begin("fade", 0.5);
    const double started = engine::Time::realtimeSinceStartup();
    dropped.Dispose();
    driver.Steps(3);
    DesignedWaits::Ended(fade);
    const double ended = engine::Time::realtimeSinceStartup();

    EXPECT_EQ(fired, 1) << "a noted timer fires as any timer";
    const auto waits = DesignedWaits::Take();
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_EQ(waits[0].name, "pause");
    EXPECT_DOUBLE_EQ(waits[0].seconds, 0.25);
    EXPECT_DOUBLE_EQ(waits[0].startedAt, started);
    ASSERT_TRUE(waits[0].endedAt);
    EXPECT_NEAR(*waits[0].endedAt, started + 0.3, 1e-9) << "the first frame at or past its time";
    EXPECT_EQ(waits[1].name, "dropped");
    EXPECT_FALSE(waits[1].endedAt);
    EXPECT_EQ(waits[2].name, "fade");
    EXPECT_DOUBLE_EQ(*waits[2].endedAt, ended);
    EXPECT_TRUE(DesignedWaits::Take().empty()) << "the record starts again";
}
