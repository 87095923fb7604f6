#include "app/RealTimeLoop.h"
#include "engine/testing/TestDriver.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

// The app's loop drains the window's UI-thread queue inside its frames: a failing step is logged
// and the steps after it still run in the same frame.
TEST(RealTimeLoop, UiThreadWorkRunsInsideTheFrameUnderItsGuard)
{
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop(driver.engine(), device.device());
    auto& window = device.device().window();
    bool ranInFrame = false;
    window.RunOnUiThread([] { throw std::runtime_error("a step that fails"); });
    window.RunOnUiThread([&] { ranInFrame = driver.engine().inFrame(); });
    EXPECT_NO_THROW(loop.Frame([](int) {}));
    EXPECT_TRUE(ranInFrame);
    EXPECT_EQ(window.PendingUiWork(), 0u);
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Exception, "a step that fails"));
}

TEST(RealTimeLoop, WaitsLongerThanTheClockHoldsStillRunFrames)
{
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop(driver.engine(), device.device());
    for (double seconds : {1e20, 1e300, std::numeric_limits<double>::infinity()}) {
        int frames = 0;
        EXPECT_TRUE(loop.RunUntil([&] { return ++frames > 3; }, seconds)) << seconds;
        EXPECT_EQ(frames, 4) << seconds;
    }
    int frames = 0;
    EXPECT_FALSE(loop.RunUntil([&] { return ++frames > 3; }, 0));
    EXPECT_EQ(frames, 1) << "no time at all: the condition is asked once";
}
