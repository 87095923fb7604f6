/*
 * Checks how the bridge turns bar states, colours and dimming into window calls. Setters update
 * the bridge's own values at once and post steps to the window's UI queue; the window changes only
 * when DrainUiThread or a frame of the test driver runs that queue. The tests therefore set, then
 * drain, then read the flags, the visibility or the list of calls. Setting a value that is already
 * there posts nothing, which makes the number of steps worth checking.
 */
#include "engine/testing/TestDriver.h"
#include "foundation/native/Android.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using Tobrenth::Core::Native::Android;
using State = Android::OverlayState;

TEST(Android, StartPostsOnlyTheColours)
{
    platform::AndroidWindow window;
    Android bars{window};
    // The constructor posts a single step, and that step makes both colour calls.
    EXPECT_EQ(window.DrainUiThread(), 1u);
    EXPECT_EQ(window.calls(),
              (std::vector<std::string>{"setStatusBarColor(0x0)", "setNavigationBarColor(0x0)"}));
    bars.SetStatusBarState(State::Unknown); // the value it already has
    bars.SetDimmed(false);
    EXPECT_EQ(window.PendingUiWork(), 0u);
}

TEST(Android, WorkedValues)
{
    struct Case {
        State status, navigation;
        int32_t statusColor;
        uint32_t flags, visibility;
    };
    const Case cases[] = {
        {State::TranslucentOverContent, State::Hidden, 0, 0x4000900, 0x1506},
        {State::Visible, State::Visible, 0x11223344, 0x80000800, 0x100},
        {State::VisibleOverContent, State::VisibleOverContent, 0, 0x900, 0x700},
        {State::Hidden, State::TranslucentOverContent, 0, 0x8000500, 0x300},
    };
    for (auto& c : cases) {
        platform::AndroidWindow window;
        Android bars{window};
        bars.SetStatusBarColor(c.statusColor);
        bars.SetStatusBarState(c.status);
        bars.SetNavigationBarState(c.navigation);
        window.DrainUiThread();
        // Compared as unsigned, because a word such as 0x80000800 has the top bit set and does not
        // fit a signed 32-bit integer. The bridge's own word and the one that reached the window
        // must agree.
        EXPECT_EQ(static_cast<uint32_t>(bars.flagsValue()), c.flags);
        EXPECT_EQ(static_cast<uint32_t>(window.flags()), c.flags);
        EXPECT_EQ(static_cast<uint32_t>(window.systemUiVisibility()), c.visibility);
    }
}

TEST(Android, TranslucencyIsRememberedIntoHiddenButNotThroughVisible)
{
    platform::AndroidWindow window;
    Android bars{window};
    bars.SetStatusBarState(State::TranslucentOverContent);
    bars.SetStatusBarState(State::Hidden);
    EXPECT_TRUE(bars.flagsValue() & Android::WINDOW_FLAG_TRANSLUCENT_STATUS);
    // Passing through Visible drops the remembered translucency, so the second Hidden comes
    // without the flag that the first one kept.
    bars.SetStatusBarState(State::Visible);
    bars.SetStatusBarState(State::Hidden);
    EXPECT_FALSE(bars.flagsValue() & Android::WINDOW_FLAG_TRANSLUCENT_STATUS);
}

TEST(Android, ColoursAndDimmingPostOnlyWhatChanged)
{
    platform::AndroidWindow window;
    Android bars{window};
    // Takes the constructor's colour step out of the queue, so the counts below belong to the
    // setters alone.
    window.DrainUiThread();
    bars.SetNavigationBarColor(0x7f000000);
    // This nonzero colour turns the background flag on and going back to 0 turns it off, so a
    // change of colour can post a flags step too.
    EXPECT_EQ(bars.flagsValue(), Android::WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS);
    EXPECT_EQ(window.DrainUiThread(), 2u); // colours, then flags
    bars.SetNavigationBarColor(0);
    EXPECT_EQ(bars.flagsValue(), 0);
    window.DrainUiThread();

    auto before = window.calls().size();
    bars.SetDimmed(true);
    EXPECT_EQ(window.DrainUiThread(), 1u);
    EXPECT_EQ(window.calls().size(), before + 1);
    EXPECT_EQ(window.calls().back(), "setSystemUiVisibility(0x1)");
}

TEST(Android, AUiStepReadsTheLatestWord)
{
    platform::AndroidWindow window;
    Android bars{window};
    bars.SetStatusBarState(State::Visible);
    bars.SetStatusBarState(State::Hidden); // posted twice before the UI thread runs
    window.DrainUiThread();
    auto calls = window.calls();
    // A step reads the flags when it runs, not when it was posted, so the step posted for Visible
    // also writes the word for Hidden.
    EXPECT_EQ(calls[calls.size() - 1], "setFlags(0x500)");
    EXPECT_EQ(calls[calls.size() - 2], "setFlags(0x500)");
}

TEST(Android, StepsQueuedForABridgeThatIsGoneDoNothing)
{
    platform::AndroidWindow window;
    auto bars = std::make_unique<Android>(window);
    bars->SetStatusBarState(State::Hidden);
    bars->SetDimmed(true);
    ASSERT_GE(window.PendingUiWork(), 3u);
    // The queue is the window's and outlives the bridge, so the waiting steps, the constructor's
    // colour step among them, must notice that their bridge is gone.
    bars.reset();
    window.DrainUiThread();
    EXPECT_TRUE(window.calls().empty());
}

// The bridge's steps run inside the next frame, each under the frame's guard.
TEST(Android, UiThreadStepsRunInsideTheFrameEachGuarded)
{
    engine::testing::TestDriver driver;
    platform::AndroidWindow window;
    Android bars{window};
    bars.SetStatusBarState(State::Visible);
    bool ranInFrame = false;
    // Posted ahead of the recording step, so the failure has to be caught for this step alone if
    // the next one is to run.
    window.RunOnUiThread([] { throw std::runtime_error("a step that fails"); });
    window.RunOnUiThread([&] { ranInFrame = driver.engine().inFrame(); });
    driver.Step();
    EXPECT_EQ(window.PendingUiWork(), 0u);
    EXPECT_TRUE(ranInFrame);
    EXPECT_EQ(window.flags(), bars.flagsValue());
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Exception, "a step that fails"));
}
