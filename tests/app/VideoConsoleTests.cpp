// The device console's line for a video player, on the video player panel.
#include "app/LogBuffer.h"
#include "app/RealTimeLoop.h"
#include "app/console/DeviceConsole.h"
#include "engine/testing/TestDriver.h"
#include "engine/video/VideoPlayer.h"
#include "platform/testing/TestDevice.h"
#include "scenes/MediaPanels.h"
#include "tests/engine/UiScene.h"
#include "webviews/video/CustomVideoPlayer.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(VideoConsole, TheScreenShowsTheVideoWithItsTimeLengthAndState)
{
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    RealTimeLoop loop{driver.engine(), device.device()};
    LogBuffer log;
    std::ostringstream out;
    DeviceConsole console{loop, log, out};
    auto* player = MediaPanels::BuildCustomVideoPlayer(uitest::MakeCanvas());
    // The player gets its length from this registration, so the path must equal the one played
    // below; 3.0 is where "of 3.0 s" comes from.
    engine::VideoPlayer::RegisterMedia("/cache/media/trailer.mp4", 3.0);
    // The stream is emptied first, so the result holds this one screen and no earlier output.
    auto screen = [&] {
        out.str({});
        console.Execute("screen");
        return out.str();
    };
    auto run = [&](const std::string& line) {
        out.str({});
        return console.Execute(line);
    };

    player->PlayVideo("/cache/media/trailer.mp4");
    EXPECT_NE(screen().find("video \"trailer.mp4\" preparing"), std::string::npos) << screen();
    driver.Steps(2);
    driver.Advance(1.2);
    EXPECT_NE(screen().find("video \"trailer.mp4\" 1.2 s of 3.0 s playing"), std::string::npos) << screen();

    // The trainee's road: a tap on the video brings the button, which pauses.
    // The video area has no label: it is tapped by its number.
    const std::string shown = screen();
    const size_t at = shown.find("] button VideoArea");
    ASSERT_NE(at, std::string::npos) << shown;
    // Takes the digits between the brackets: in "[12] button VideoArea" `at` is the closing
    // bracket, rfind goes back to the opening one, and the length without both is 2, giving "12".
    const std::string number = shown.substr(shown.rfind('[', at) + 1, at - shown.rfind('[', at) - 1);
    ASSERT_EQ(run("tap " + number), DeviceConsole::Outcome::Done) << out.str();
    ASSERT_EQ(run("tap \"Pause\""), DeviceConsole::Outcome::Done) << out.str();
    EXPECT_NE(screen().find(" of 3.0 s paused"), std::string::npos) << screen();
    ASSERT_EQ(run("tap \"Play\""), DeviceConsole::Outcome::Done) << out.str();
    // 1.2 s were played before the pause, so 2.0 s more pass the end at 3.0 s. The ended player is
    // expected to show 0.0 s, not 3.0 s.
    driver.Advance(2.0);
    const std::string ended = screen();
    EXPECT_NE(ended.find("video \"trailer.mp4\" 0.0 s of 3.0 s ended"), std::string::npos) << ended;
    EXPECT_NE(ended.find("button \"Replay\""), std::string::npos) << ended;
}
