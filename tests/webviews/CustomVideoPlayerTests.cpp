// The video player panel: faces and flags, the controls' timer, the end, and the two layouts
// with the status bar.
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/video/VideoPlayer.h"
#include "platform/testing/TestDevice.h"
#include "scenes/MediaPanels.h"
#include "services/transitions/SystemUIController.h"
#include "services/ui/UiLayout.h"
#include "webviews/video/CustomVideoPlayer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::testing::TestDriver;
using OverlayState = SystemUIController::OverlayState;

// Only this address is registered as media, so it is the one that prepares; the other goes to the
// probe and gets no duration.
constexpr const char* kVideo = "https://media.example/clip.mp4";
constexpr const char* kUnplayable = "https://media.example/broken.mp4";

// Builds the real player panel on a canvas and drives it through its buttons, with media
// registered in memory. Tests tap, step or advance time, then compare the panel's own flags with
// what the engine's video player is doing, as the two differ when a video never prepares.
class VideoPlayerPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::VideoPlayer::RegisterMedia(kVideo, 3.0);
        // The stub answers at once with no duration, which leaves an unregistered address
        // unprepared for the whole test.
        engine::VideoPlayer::SetRemoteProbe(
            [](const std::string&, std::function<void(std::optional<double>)> done) { done(std::nullopt); });
        auto* root = UiLayout::Canvas("Root", 0);
        panel = MediaPanels::BuildCustomVideoPlayer(root);
    }

    std::string Face() const { return panel->Face() ? panel->Face()->name() : ""; }
    float Alpha() const { return panel->_playResumeButton->GetComponent<engine::CanvasGroup>()->alpha(); }
    // Reads the active flag, not the alpha: a hidden button can still have alpha 1, as it does
    // while a newly opened video plays.
    bool ButtonShown() const { return panel->_playResumeButton->gameObject()->activeSelf(); }
    engine::VideoPlayer& Video() const { return *panel->_videoPlayer.Get(); }
    engine::RectTransform& VideoRect() const
    {
        return *static_cast<engine::RectTransform*>(Video().transform());
    }
    void Play(const char* url)
    {
        panel->PlayVideo(url);
        driver.Steps(2);
    }
    // The press goes to the button even when it is hidden. The step table relies on this to show
    // that such a tap neither pauses nor brings up the controls.
    void TapPlay() { panel->_playResumeButton->Press(); }
    void TapVideo() { panel->_showUIButton->Press(); }

    // Declared before the driver, so the device is built first and destroyed after it.
    platform::testing::TestDevice device;
    TestDriver driver;
    CustomVideoPlayer* panel{nullptr};
};

} // namespace

TEST_F(VideoPlayerPanel, FacesAndFlagsFollowTheTapsWhetherOrNotTheVideoPrepared)
{
    struct Step {
        const char* action;
        const char* face;
        bool playing;
        bool showUI;
    };
    // The face names what a tap would do, so "Pause" goes with a playing video. Pausing keeps the
    // controls up and resuming hides them at once. Tapping the video only ever shows the controls;
    // a second tap does not hide them.
    const Step steps[] = {
        // The button is hidden while the video plays: a tap on the video brings it.
        {"open", "Pause", true, false},     {"tap play", "Pause", true, false},
        {"tap video", "Pause", true, true}, {"tap play", "Play", false, true},
        {"tap video", "Play", false, true}, {"tap play", "Pause", true, false},
        {"tap video", "Pause", true, true}, {"tap video", "Pause", true, true},
        {"tap play", "Play", false, true},
    };
    // Both addresses run on the same panel. The table ends paused with the controls shown, so the
    // second "open" also proves that opening resets the face and both flags.
    for (const char* url : {kVideo, kUnplayable}) {
        SCOPED_TRACE(url);
        const bool prepares = std::string(url) == kVideo;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.action);
            const std::string action = step.action;
            if (action == "open")
                Play(url);
            else if (action == "tap play")
                TapPlay();
            else
                TapVideo();
            driver.Steps(1);
            EXPECT_EQ(Face(), step.face);
            EXPECT_EQ(panel->IsPlaying(), step.playing);
            EXPECT_EQ(panel->IsShowUI(), step.showUI);
            EXPECT_EQ(panel->LoadingWasDone(), prepares);
            // The player follows the button only once the video is prepared.
            EXPECT_EQ(Video().isPlaying(), prepares && step.playing);
        }
        panel->ExitVideoPlayer();
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}

TEST_F(VideoPlayerPanel, ATapOnThePlayingVideoShowsTheControlsUntilTheTimerUnlessPausedMeanwhile)
{
    Play(kVideo);
    EXPECT_FALSE(ButtonShown());
    TapVideo();
    EXPECT_TRUE(ButtonShown());
    driver.Advance(0.6);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    driver.Advance(0.5); // 1.1 s: still shown
    EXPECT_TRUE(panel->IsShowUI());
    driver.Advance(0.5); // the timer (1.5 s) has fired and the fade has begun
    // The flag drops when the fade begins, while the button stays active until the fade has ended.
    EXPECT_FALSE(panel->IsShowUI());
    // This is 2.2 s after the tap and about 0.7 s after the timer, enough for the fade to finish
    // and the button to be switched off.
    driver.Advance(0.6);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(ButtonShown());

    // Paused before the timer fires: the controls stay.
    TapVideo();
    driver.Advance(0.5);
    TapPlay();
    // By now 2.5 s have passed since the tap, well beyond the 1.5 s timer, so controls still
    // showing mean that pausing overruled it.
    driver.Advance(2.0);
    EXPECT_TRUE(panel->IsShowUI());
    EXPECT_TRUE(ButtonShown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(Face(), "Play");
}

TEST_F(VideoPlayerPanel, TheEndShowsTheReplayFaceAtOnceRewindsAndATapPlaysFromTheStart)
{
    Play(kVideo);
    // The clip lasts 3 s: 2.9 stops just short of the end and the next 0.2 crosses it.
    driver.Advance(2.9);
    EXPECT_EQ(Face(), "Pause");
    EXPECT_FLOAT_EQ(Alpha(), 1); // the button is hidden, not faded
    driver.Advance(0.2);         // past the end
    EXPECT_EQ(Face(), "Replay");
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_TRUE(panel->IsShowUI());
    // The rewind happens at the end itself, before any tap on replay.
    EXPECT_EQ(Video().time(), 0);
    driver.Advance(0.1);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(ButtonShown());

    TapPlay();
    driver.Advance(0.5);
    EXPECT_TRUE(Video().isPlaying());
    // The tolerance allows for a few frames between the tap and the first played one.
    EXPECT_NEAR(Video().time(), 0.5, 0.05);
    EXPECT_EQ(Face(), "Pause");
}

TEST_F(VideoPlayerPanel, TheLayoutsResizeTurnAndSetTheStatusBarOnlyOnceThePlayerIsPrepared)
{
    // The controller gets a state other than Hidden, so that hiding the bar and bringing it back
    // can be told apart.
    auto* bars = engine::GameObject::Create("SystemUI")->AddComponent<SystemUIController>();
    bars->statusBarState = OverlayState::TranslucentOverContent;
    bars->UpdateNavigationBar();
    // A turned minimised layout: minimising still returns the video upright.
    panel->_minimizeLayout->SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
    auto* toggle = panel->_maximizeMinimizeToggle.Get();

    panel->PlayVideo(kUnplayable);
    driver.Steps(3);
    // Opening gives the video the minimised layout's turn of 30 degrees even though nothing has
    // prepared. The toggle below then flips, but size and status bar stay as they were.
    EXPECT_NEAR(VideoRect().localRotation().eulerAngles().z, 30, 0.01);
    toggle->SetIsOn(false);
    driver.Advance(0.3);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(VideoRect().sizeDelta(), (engine::Vector2{1080, 608}));
    EXPECT_EQ(bars->bridge()->StatusBarState(), OverlayState::TranslucentOverContent);

    // Back to on first, so that the next switch to off is a real change. Off means maximised here.
    toggle->SetIsOn(true);
    Play(kVideo);
    toggle->SetIsOn(false);
    driver.Advance(0.3);
    // The maximised video is 1920 wide and turned by 90 degrees, so its long side runs along the
    // height of a portrait screen.
    EXPECT_EQ(VideoRect().sizeDelta(), (engine::Vector2{1920, 1080}));
    EXPECT_NEAR(VideoRect().rotation().eulerAngles().z, 90, 0.01);
    EXPECT_EQ(bars->bridge()->StatusBarState(), OverlayState::Hidden);

    toggle->SetIsOn(true);
    driver.Advance(0.3);
    EXPECT_EQ(VideoRect().sizeDelta(), (engine::Vector2{1080, 608}));
    // Angles just below a full turn count as near zero: 359.995 becomes 539.995, then 179.995,
    // then -0.005. Compared directly, it would be almost 360 away.
    EXPECT_NEAR(std::fmod(VideoRect().rotation().eulerAngles().z + 180, 360) - 180, 0, 0.01);
    EXPECT_EQ(bars->bridge()->StatusBarState(), OverlayState::TranslucentOverContent);
}

TEST_F(VideoPlayerPanel, WithoutTheBarControllerTheLayoutsStillChange)
{
    // No SystemUIController is created in this test, so changing the layout must not depend on
    // finding one.
    Play(kVideo);
    panel->_maximizeMinimizeToggle->SetIsOn(false);
    driver.Advance(0.3);
    EXPECT_EQ(VideoRect().sizeDelta(), (engine::Vector2{1920, 1080}));
}
