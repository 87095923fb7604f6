// The device console on a small scene: pointer and drop targets, what cannot be seen, covered
// controls, state words and drags.
#include "app/LogBuffer.h"
#include "app/RealTimeLoop.h"
#include "app/console/DeviceConsole.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/IStateWord.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/Text.h"
#include "foundation/DesignedWaits.h"
#include "minigames/frame/ResponseButton.h"
#include "platform/testing/TestDevice.h"
#include "tests/engine/UiScene.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

using engine::GameObject;

namespace {

// Gives its tile a state word. The console prints the word in brackets after the label, so a tile
// labelled Alpha is listed as "Alpha" (selected).
class Selected : public engine::Component, public engine::IStateWord {
public:
    std::string StateWord() const override { return "selected"; }
};

// Where a drag went, frame by frame.
class DragRecorder : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    // Holds the position of every drag event and then of the release. The begin event adds
    // nothing, so the press itself leaves no point here.
    std::vector<engine::Vector2> points;
    bool ended{false};
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& data) override { points.push_back(data.position); }
    void OnEndDrag(engine::PointerEventData& data) override
    {
        // The release point is stored as well, so the end of the path can be checked even if no
        // drag event was delivered exactly there.
        points.push_back(data.position);
        ended = true;
    }
};

// Builds a labelled answer control of 300 by 100 units, with x and y as its lower left corner: a
// tile at 700, 1500 has its centre at 850, 1550. The drag test relies on that arithmetic.
GameObject* Tile(const std::string& label, GameObject* parent, float x, float y)
{
    auto* image = uitest::MakeImage(label, parent, x, y, 300, 100);
    image->gameObject()->AddComponent<ResponseButton>();
    auto* text = uitest::MakeRect("Text", image->gameObject(), 0, 0, 300, 100)->AddComponent<engine::Text>();
    text->SetText(label);
    // The label fills the whole image and is its child, so it is taken out of hit-testing to let
    // the pointer land on the image that carries the control.
    text->SetRaycastTarget(false);
    return image->gameObject();
}

// Same layout as Tile, but with a plain engine button, whose click a test can subscribe to.
engine::Button* LabelledButton(const std::string& label, GameObject* parent, float x, float y)
{
    auto* image = uitest::MakeImage(label, parent, x, y, 300, 100);
    auto* text = uitest::MakeRect("Text", image->gameObject(), 0, 0, 300, 100)->AddComponent<engine::Text>();
    text->SetText(label);
    text->SetRaycastTarget(false);
    return image->gameObject()->AddComponent<engine::Button>();
}

// Members are initialised in the order they are declared, and the order matters: the loop takes
// the driver's engine and the device, and the console takes the loop, the log and the output
// stream. Moving the console above any of these would hand it an object that is not yet
// constructed.
struct ConsoleScene {
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    RealTimeLoop loop{driver.engine(), device.device()};
    LogBuffer log;
    std::ostringstream out;
    DeviceConsole console{loop, log, out};
    GameObject* canvas{uitest::MakeCanvas()};

    std::string Screen()
    {
        // Emptying the stream first means the returned text belongs to this one command.
        out.str({});
        console.Execute("screen");
        return out.str();
    }
    DeviceConsole::Outcome Run(const std::string& line)
    {
        // After a call, out holds the output of that command alone. Tests can therefore compare it
        // exactly, but must read it before the next Run or Screen.
        out.str({});
        return console.Execute(line);
    }
};

} // namespace

TEST(ConsoleTargets, NumbersPointerAndDropTargetsAndLeavesOutWhatCannotBeSeen)
{
    ConsoleScene scene;
    Tile("Alpha", scene.canvas, 100, 1500)->AddComponent<Selected>();
    Tile("Beta", scene.canvas, 100, 1300);
    Tile("Far away", scene.canvas, 2000, 1300);
    auto* window = uitest::MakeRect("Window", scene.canvas, 0, 200, 1080, 400);
    window->AddComponent<engine::RectMask2D>();
    Tile("Inside", window, 100, 100);
    // Its left edge at 1200 is beyond the window's width of 1080, so the mask cuts it off
    // entirely.
    Tile("Beside", window, 1200, 100); // the next page of a paged list
    auto* bin = uitest::MakeImage("Bin", scene.canvas, 600, 1300, 300, 300);
    auto* list = bin->gameObject()->AddComponent<engine::ReorderableList>();
    list->SetContent(static_cast<engine::RectTransform*>(bin->transform()));
    list->SetIsDropable(true);
    // Spans 100 to 400 across and 900 to 1000 up. The sheet added next spans 50 to 550 and 850 to
    // 1050, so no part of this tile stays free.
    Tile("Under", scene.canvas, 100, 900);
    uitest::MakeImage("Sheet", scene.canvas, 50, 850, 500, 200); // drawn above "Under"
    scene.driver.Step();

    const std::string shown = scene.Screen();
    // Only the first two numbers are pinned down. The later entries are searched for without
    // theirs, so their order in the listing may change without failing the test.
    EXPECT_NE(shown.find("[1] target \"Alpha\" (selected)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[2] target \"Beta\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("target \"Inside\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("] drop Bin"), std::string::npos) << shown;
    EXPECT_NE(shown.find("(covered) target \"Under\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Far away"), std::string::npos) << "outside the screen";
    EXPECT_EQ(shown.find("Beside"), std::string::npos) << "outside the mask";

    // A covered control is still listed but refuses the tap. The message is checked too, so that
    // failing for another reason, such as an unknown label, does not pass.
    EXPECT_EQ(scene.Run("tap \"Under\""), DeviceConsole::Outcome::Failed);
    EXPECT_NE(scene.out.str().find("covered"), std::string::npos) << scene.out.str();
    EXPECT_EQ(scene.Run("tap \"Beta\""), DeviceConsole::Outcome::Done) << scene.out.str();
}

TEST(ConsoleTargets, DragPressesOnTheControlAndMovesThroughEachTargetToTheLast)
{
    ConsoleScene scene;
    auto* chip = Tile("Chip", scene.canvas, 100, 1500);
    auto* recorder = chip->AddComponent<DragRecorder>();
    Tile("Stop", scene.canvas, 700, 1500);
    auto* bin = uitest::MakeImage("Bin", scene.canvas, 700, 900, 300, 200);
    auto* list = bin->gameObject()->AddComponent<engine::ReorderableList>();
    list->SetContent(static_cast<engine::RectTransform*>(bin->transform()));
    list->SetIsDropable(true);
    scene.driver.Step();
    // Called for the numbering rather than the text: the drag below names the bin by its number in
    // this listing, 3, after Chip and Stop.
    scene.Screen();

    ASSERT_EQ(scene.Run("drag \"Chip\" \"Stop\" 3 down"), DeviceConsole::Outcome::Done) << scene.out.str();
    ASSERT_TRUE(recorder->ended);
    // True if some recorded point lies less than one unit away on both axes. It does not look at
    // the order in which the points were reached.
    auto near = [&](engine::Vector2 p) {
        for (auto& q : recorder->points)
            if (std::abs(q.x - p.x) < 1 && std::abs(q.y - p.y) < 1)
                return true;
        return false;
    };
    EXPECT_TRUE(near({850, 1550})) << "through Stop's centre";
    EXPECT_TRUE(near({850, 1000})) << "through the bin's centre";
    // The direction starts from the last target: 30 % of 1920 is 576, so the drag goes from y 1000
    // down to 424 with x unchanged.
    EXPECT_TRUE(near({850, 1000 - 1920 * 0.3f})) << "then 30 % of the screen down, where it ends";

    EXPECT_EQ(scene.Run("drag \"Chip\""), DeviceConsole::Outcome::Failed);
    // A word that is no known direction is looked up as a control's label, which is why the error
    // speaks of a missing control.
    EXPECT_EQ(scene.Run("drag \"Chip\" sideways"), DeviceConsole::Outcome::Failed);
    EXPECT_NE(scene.out.str().find("no control labelled \"sideways\""), std::string::npos) << scene.out.str();
}

TEST(ConsoleTargets, WaitUntilTextSeesATextThatComesLaterAndTimesOutOnOneThatNeverDoes)
{
    ConsoleScene scene;
    auto* text = uitest::MakeRect("Later", scene.canvas, 100, 1000, 600, 100)->AddComponent<engine::Text>();
    scene.driver.Step();
    scene.loop.RunFor(0.05);
    // The text is set only after some frames have run without it. The wait below asks for the word
    // without its tags.
    text->SetText("<b>Continue</b>");
    EXPECT_EQ(scene.Run("wait-until text \"Continue\" 2"), DeviceConsole::Outcome::Done) << scene.out.str();
    EXPECT_EQ(scene.Run("wait-until text \"Never\" 0.2"), DeviceConsole::Outcome::Failed);
    EXPECT_NE(scene.out.str().find("timed out"), std::string::npos) << scene.out.str();

    // A control's label counts once nothing drawn above covers it; another control beside it,
    // uncovered, does not make it count.
    LabelledButton("Go", scene.canvas, 100, 500);
    // Starts at x 500, while the sheet ends at 450, so only "Go", from 100 to 400, is covered.
    LabelledButton("Stay", scene.canvas, 500, 500);
    auto* sheet = uitest::MakeImage("Sheet", scene.canvas, 50, 450, 400, 200);
    EXPECT_EQ(scene.Run("wait-until text \"Go\" 0.2"), DeviceConsole::Outcome::Failed) << "covered";
    EXPECT_EQ(scene.Run("wait-until text \"Stay\" 0.2"), DeviceConsole::Outcome::Done) << scene.out.str();
    // The sheet stays where it is but leaves hit-testing, and that alone makes "Go" count as
    // uncovered.
    sheet->SetRaycastTarget(false);
    EXPECT_EQ(scene.Run("wait-until text \"Go\" 0.2"), DeviceConsole::Outcome::Done) << scene.out.str();
}

// `frames` reports the frames run since it last ran and the longest of them, then starts again.
TEST(ConsoleTargets, FramesReportsTheFramesSinceTheLastCallAndTheLongest)
{
    ConsoleScene scene;
    // Discards the frames counted so far, so that the next report covers the wait alone.
    ASSERT_EQ(scene.Run("frames"), DeviceConsole::Outcome::Done);
    ASSERT_EQ(scene.Run("wait 0.1"), DeviceConsole::Outcome::Done);
    ASSERT_EQ(scene.Run("frames"), DeviceConsole::Outcome::Done);
    EXPECT_TRUE(
        std::regex_match(scene.out.str(), std::regex("frames [1-9][0-9]* longest [0-9]+\\.[0-9] ms\n")))
        << scene.out.str();
    // Nothing runs between the two calls, so the count and the longest time must both be back at
    // zero.
    ASSERT_EQ(scene.Run("frames"), DeviceConsole::Outcome::Done);
    EXPECT_EQ(scene.out.str(), "frames 0 longest 0.0 ms\n");
    EXPECT_EQ(scene.Run("frames 2"), DeviceConsole::Outcome::Failed);
    EXPECT_EQ(scene.out.str(), "error: frames takes no arguments\n");
}

// `timing` gives, on the app's clock and in time order, the frame that delivered a tap's release,
// the designed waits it started with their own lengths, the scene they led to and the frame from
// which a waited-for control could take a touch; then the record starts again.
TEST(ConsoleTargets, TimingGivesTheTapTheDesignedWaitTheSceneAndWhenTheControlCouldBeTouched)
{
    ConsoleScene scene;
    // "Go" exists only in this scene, so the wait for it cannot be met before the scene has
    // loaded.
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {
        auto* canvas = uitest::MakeCanvas();
        LabelledButton("Go", canvas, 100, 1000);
    });
    auto* button = LabelledButton("Start", scene.canvas, 100, 1500);
    // The chain under test: the click starts a designed wait of 0.2 s, and its end asks for the
    // next scene.
    auto clicks = button->OnClickAsObservable().Subscribe([](const engine::rx::Unit&) {
        DesignedWaits::Timer("test pause", 0.2).Subscribe([](int64_t) {
            engine::SceneManager::LoadSceneAsync("Next");
        });
    });
    scene.driver.Step();
    // Empties the record, so the report read later begins with the tap.
    ASSERT_EQ(scene.Run("timing"), DeviceConsole::Outcome::Done);
    ASSERT_EQ(scene.Run("tap \"Start\""), DeviceConsole::Outcome::Done) << scene.out.str();
    ASSERT_EQ(scene.Run("wait-until text \"Go\" 5"), DeviceConsole::Outcome::Done) << scene.out.str();
    ASSERT_EQ(scene.Run("timing"), DeviceConsole::Outcome::Done);

    // The whole output has to match, so an extra or reordered line fails. The five groups are, in
    // order, the release, the wait's start, its firing, the scene becoming active and the control
    // becoming touchable.
    const std::regex expected("tap \"Start\" released at ([0-9.]+) s\n"
                              "wait \"test pause\" 0\\.200 s from ([0-9.]+) s, fired at ([0-9.]+) s\n"
                              "scene Next active at ([0-9.]+) s\n"
                              "wait-until text \"Go\" held at ([0-9.]+) s\n");
    std::smatch times;
    const std::string shown = scene.out.str();
    ASSERT_TRUE(std::regex_match(shown, times, expected)) << shown;
    auto at = [&](size_t i) { return std::stod(times[i].str()); };
    EXPECT_EQ(at(1), at(2)) << "the wait starts in the frame of the release";
    // Allows a millisecond of slack: a wait from 1.000 to 1.1995 would still pass.
    EXPECT_GE(at(3) - at(2), 0.2 - 1e-3);
    EXPECT_GT(at(4), at(3)) << "an asynchronous load comes in after the frame that asked for it";
    EXPECT_GT(at(5), at(4));

    ASSERT_EQ(scene.Run("timing"), DeviceConsole::Outcome::Done);
    EXPECT_EQ(scene.out.str(), "");
    EXPECT_EQ(scene.Run("timing now"), DeviceConsole::Outcome::Failed);
    EXPECT_EQ(scene.out.str(), "error: timing takes no arguments\n");
    clicks.Dispose();
}
