/*
 * Checks log filtering, the frame and wall clocks, and application facts as code reads them
 * through static calls. A test that needs a TestDriver constructs it before those calls, since it
 * carries the ApplicationInfo and moves time by exact steps. One test reads the real system clock
 * and needs no driver.
 */
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

TEST(Logging, BuildFilterKeepsErrorsAndAssertionsOutsideDebugBuilds)
{
    struct Case {
        bool debugBuild;
        size_t expected; // of the five entries below
    };
    for (Case c : {Case{true, 5}, Case{false, 3}}) {
        ApplicationInfo info;
        info.isDebugBuild = c.debugBuild;
        TestDriver driver(info);
        // BuildFilter takes no argument, so the build kind reaches it through the driver's info.
        // Outside debug builds the assertion, error and exception remain: 3 of 5.
        Logger::Instance().SetFilter(Debug::BuildFilter());
        Debug::Log("info");
        Debug::LogWarning("warning");
        Debug::LogAssertion("assertion");
        Debug::LogError("error");
        Debug::LogException(std::runtime_error("exception"));
        EXPECT_EQ(driver.log().Entries().size(), c.expected) << "debug build: " << c.debugBuild;
        EXPECT_TRUE(driver.log().Contains(LogType::Assert, "assertion"));
    }
}

TEST(Clock, FrameTimeAndWallClockMoveWithTheFrames)
{
    TestDriver driver;
    driver.clock().SetUtcOffsetSeconds(-5 * 3600);
    // Read before the steps, so the difference below is theirs alone: 3 x 0.5 s = 1.5 s, or
    // 15,000,000 ticks of 100 ns.
    int64_t startUtc = Time::UtcNowTicks();
    driver.Steps(3, 0.5);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(Time::time(), 1.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_EQ(Time::UtcNowTicks() - startUtc, 15'000'000);
    EXPECT_EQ(Time::LocalNowTicks() - Time::UtcNowTicks(), -5 * 3600 * kTicksPerSecond);
    EXPECT_EQ(Time::UtcOffsetSeconds(), -5 * 3600);

    // deltaTime reads 0.5 again (1.0 x 0.5), so the unscaled value is what shows the longer frame.
    Time::SetTimeScale(0.5f);
    driver.Step(1.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST(Clock, SystemClockTicksCountFromYearOne)
{
    SystemWallClock clock;
    // 2020-01-01T00:00:00Z in ticks; any current reading is later.
    EXPECT_GT(clock.UtcNowTicks(), 637'134'336'000'000'000LL);
}

TEST(ApplicationFacts, InjectedAndDefaulted)
{
    ApplicationInfo info;
    info.version = "2.3.4";
    info.persistentDataPath = "/tmp/voxla-test";
    info.commandLineArgs = {"voxla", "--flag"};
    TestDriver driver(info);
    EXPECT_EQ(Application::version(), "2.3.4");
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/voxla-test");
    EXPECT_EQ(Application::GetCommandLineArgs().size(), 2u);
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    // Quit has to return for the next check to run; it marks the application as quitting.
    Application::Quit();
    EXPECT_TRUE(Application::isQuitting());
}
