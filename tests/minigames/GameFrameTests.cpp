// The game frame driven with a stub game: screens, buttons, pager, overlays and analytics.
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "minigames/MinigameTags.h"
#include "minigames/frame/GameContextPresenter.h"
#include "minigames/frame/HowToPlayPageProgress.h"
#include "model/records/FeedbackModel.h"
#include "tests/minigames/GameFrameSupport.h"

#include <gtest/gtest.h>

using frame_test::FrameWorld;

namespace {

engine::ScrollSnap* Snap(FrameWorld& world)
{
    // Looked up anew on each call and null when no object has the tag, so the helpers stay usable
    // after a screen is built again.
    auto* screen = world.Screen(MinigameTags::GameInstructionTag);
    return screen ? screen->GetComponentInChildren<engine::ScrollSnap>(true) : nullptr;
}

HowToPlayPageProgress* Pager(FrameWorld& world)
{
    auto* screen = world.Screen(MinigameTags::GameInstructionTag);
    return screen ? screen->GetComponent<HowToPlayPageProgress>() : nullptr;
}

int Page(FrameWorld& world)
{
    // Counted from 0, so the first page is 0 and the last of three is 2. There must be a pager, as
    // the result is not checked for null.
    return static_cast<int>(Pager(world)->PageNum);
}

void SwipeBy(FrameWorld& world, float dx, float dy)
{
    // A negative dx moves on to the next page and a positive one goes back; dy is the upward part.
    world.ui.Swipe({540, 1100}, dx, dy, 5);
    world.driver.Step();
}

// The parameter goes into the `wire` option, so the same walk runs with the frame's parts wired
// and with the parts found by tag.
class GameFrame : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(GameFrame, RunsFromTheObjectiveThroughHowToPlayAndPlayToTheResultAndBackToMain)
{
    GameSceneBuilder::Options options;
    options.wire = GetParam();
    FrameWorld world{options};
    ASSERT_TRUE(world.Showing(MinigameTags::GameObjectiveTag));
    auto viewed = world.Events("game_screen_viewed");
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0]["name"], "MultipleChoiceText");
    EXPECT_EQ(viewed[0]["contentful_entry_id_or_url"], "g-mc");
    EXPECT_EQ(viewed[0]["day"], 0) << "no current session: index -1, day 0";
    EXPECT_EQ(world.built.feedback->_gameTitle->text(), "NEEDS");
    // Each objective becomes one bullet line with its own line break, the last one too.
    EXPECT_EQ(world.ui.TextOf(world.ui.Find("Canvas/GameObjective/ObjectivePanel/Content/Text")),
              "• <indent=3%>Find the need</indent>\n• <indent=3%>Name it</indent>\n");

    ASSERT_TRUE(world.Tap("How to play"));
    ASSERT_TRUE(world.Showing(MinigameTags::GameInstructionTag));
    EXPECT_FALSE(world.Showing(MinigameTags::GameObjectiveTag));
    EXPECT_EQ(world.Events("how_to_play_screen_viewed").size(), 1u);
    EXPECT_EQ(Page(world), 0);
    ASSERT_TRUE(world.Tap("Next"));
    EXPECT_EQ(Page(world), 1);
    EXPECT_EQ(Snap(world)->CurrentPage(), 1);

    struct Swipe {
        float dx, dy;
        int page;
    };
    // From page 2: up moves nothing, exactly 50 px moves nothing, a mostly sideways swipe one page.
    for (auto [dx, dy, page] : {Swipe{20, 60, 1}, Swipe{-50, 0, 1}, Swipe{-60, 20, 2}, Swipe{-80, 0, 2},
                                Swipe{60, 0, 1}, Swipe{-60, -20, 2}}) {
        // Each swipe starts on the page the last one left. At -60,20 the second page gives way to
        // the last, and -80,0 stays there because none follows. Then 60,0 goes back and -60,-20
        // goes on again.
        SwipeBy(world, dx, dy);
        EXPECT_EQ(Page(world), page) << dx << "," << dy;
        EXPECT_EQ(Snap(world)->CurrentPage(), page) << "the list and the pager agree";
    }
    EXPECT_TRUE(world.ui.FindByLabel("Done"));
    EXPECT_FALSE(world.ui.FindByLabel("Next"));
    ASSERT_TRUE(world.Tap("Done"));
    ASSERT_TRUE(world.Showing(MinigameTags::GameObjectiveTag));
    EXPECT_EQ(world.Events("game_screen_viewed").size(), 2u) << "the objective is built again";

    ASSERT_TRUE(world.Tap("How to play"));
    EXPECT_EQ(Page(world), 0) << "page 1 again on the next visit";
    EXPECT_EQ(Snap(world)->CurrentPage(), 0);
    // Walks the three pages by button this time, which brings the frame back to the objective,
    // where Go is.
    for (const char* label : {"Next", "Next", "Done"})
        ASSERT_TRUE(world.Tap(label)) << label;

    ASSERT_TRUE(world.Tap("Go"));
    ASSERT_TRUE(world.Showing(MinigameTags::GameScreenTag));
    // The whole list is compared, so a second load or a call out of order fails as well as a
    // missing one.
    EXPECT_EQ(world.stub->calls, (std::vector<std::string>{"LoadGameData", "SetupView", "StartGame"}))
        << "the game's data load and set-up run just before it starts";
    EXPECT_EQ(world.Events("mini_game_started").size(), 1u);

    auto* context = world.frame()->ContextPresenter();
    ASSERT_NE(context, nullptr);
    for (int time = 1; time <= 2; ++time) {
        // The context is shown twice on purpose of counting: if each showing added another
        // handler, the second press would bring the total to three and not two.
        context->Context = "Before you answer";
        world.frame()->ShowNonIllustrateContext();
        world.driver.Step();
        EXPECT_EQ(world.ui.TextOf(world.ui.FindByLabel("Before you answer")), "Before you answer");
        ASSERT_TRUE(world.Tap("Go"));
        EXPECT_EQ(world.stub->Count("OnResumeByContext"), static_cast<size_t>(time)) << "once per press";
        EXPECT_FALSE(world.ui.FindByLabel("Before you answer"));
    }

    ASSERT_TRUE(world.Tap("Exit"));
    EXPECT_TRUE(world.Showing(MinigameTags::GamePausePopupTag));
    EXPECT_EQ(world.stub->Count("OnGamePaused"), 1u);
    ASSERT_TRUE(world.Tap("Resume"));
    EXPECT_FALSE(world.Showing(MinigameTags::GamePausePopupTag));
    EXPECT_EQ(world.stub->Count("OnGameResume"), 1u);

    world.frame()->ShowTimeUpPopup();
    world.driver.Step();
    ASSERT_TRUE(world.Showing(MinigameTags::TimeOverPopupTag));
    ASSERT_TRUE(world.Tap("See results"));
    EXPECT_FALSE(world.Showing(MinigameTags::TimeOverPopupTag));
    // Leaving the time-up popup hands control back to the game through StepNextRound; the frame
    // does not open the result by itself.
    EXPECT_EQ(world.stub->Count("StepNextRound"), 1u);

    world.built.feedback->GameScore(2, 3);
    world.frame()->ShowEndGameFeedbackScreen();
    world.driver.Step();
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    auto result = world.Events("mini_game_result_screen_viewed");
    ASSERT_EQ(result.size(), 1u);
    // 2 of 3 is 66.67 percent and the expected score is 66, so the fraction is cut off and not
    // rounded.
    EXPECT_EQ(result[0]["score"], 66);
    EXPECT_TRUE(world.ui.FindByLabel("Was this helpful?")) << "without a progress record the control shows";
    ASSERT_TRUE(world.Tap("Continue"));
    world.driver.Step();
    EXPECT_EQ(world.loaded, std::vector<std::string>{"Main"});
    // Leaving by Continue after the result is a finished game, so no quit may be reported.
    EXPECT_TRUE(world.Events("mini_game_quit").empty());
}

INSTANTIATE_TEST_SUITE_P(WiredOrByTag, GameFrame, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Gives the two runs readable names in place of the parameter's
                             // index.
                             return param.param ? "Wired" : "FoundByTag";
                         });

TEST(GameFrameQuit, EachWayOutLoadsMainOnceAndReportsAQuitWhereTheFrameSaysSo)
{
    struct Case {
        const char* name;
        bool prepare;
        bool pausePopup;
        std::vector<const char*> taps;
        size_t quits;
    };
    // `taps` are pressed in order and the last one must leave the game. Only Exit on the prepare
    // screen leaves without a quit event; the other three ways report one each.
    const Case cases[] = {
        {"objective Exit", false, true, {"Exit"}, 1},
        {"prepare Exit", true, true, {"Go", "Exit"}, 0},
        {"pause popup Quit", false, true, {"Go", "Exit", "Quit"}, 1},
        {"play Exit without a pause popup", false, false, {"Go", "Exit"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSceneBuilder::Options options;
        options.prepare = c.prepare;
        FrameWorld world{options, [&](GameSceneBuilder::Built& built) {
                             if (c.pausePopup)
                                 return;
                             // The popup is destroyed at once and its field cleared, so the frame
                             // has neither a reference nor an object to find by tag. Exit then has
                             // to leave directly.
                             engine::DestroyImmediate(built.frame->_gamePausePopup.Get());
                             built.frame->_gamePausePopup = nullptr;
                         }};
        for (const char* label : c.taps)
            ASSERT_TRUE(world.Tap(label)) << label;
        world.driver.Step();
        EXPECT_EQ(world.loaded, std::vector<std::string>{"Main"});
        auto quits = world.Events("mini_game_quit");
        EXPECT_EQ(quits.size(), c.quits);
        // The prepare case has no events, so the first entry is read only when there is one.
        if (!quits.empty()) {
            EXPECT_EQ(quits[0]["name"], "MultipleChoiceText");
        }
    }
}

TEST(GameFrameQuit, AfterTripsToHowToPlayOneExitOpensOnePopupAndOneConfirmLeavesOnce)
{
    FrameWorld world{{}};
    // Each trip hides the objective and builds it again. Button handlers piling up over the trips
    // would show below as more than one pause, load or quit event.
    for (int trip = 0; trip < 2; ++trip) {
        ASSERT_TRUE(world.Tap("How to play"));
        for (const char* label : {"Next", "Next", "Done"})
            ASSERT_TRUE(world.Tap(label));
    }
    ASSERT_TRUE(world.Tap("Go"));
    EXPECT_FALSE(world.ui.IsInteractable(world.ui.Find("Canvas/GameObjective/GoButton")))
        << "the objective's Go stays off";
    ASSERT_TRUE(world.Tap("Exit"));
    EXPECT_EQ(world.stub->Count("OnGamePaused"), 1u);
    ASSERT_TRUE(world.Tap("Quit"));
    world.driver.Step();
    EXPECT_EQ(world.loaded, std::vector<std::string>{"Main"});
    EXPECT_EQ(world.Events("mini_game_quit").size(), 1u);
}

TEST(GameFrameRounds, RoundZeroStepsAtOnceAndARoundScreenHandsBackAfterItsTime)
{
    GameSceneBuilder::Options options;
    options.round = true;
    options.prepare = true;
    FrameWorld world{options};
    ASSERT_TRUE(world.Tap("Go"));
    ASSERT_TRUE(world.Showing(MinigameTags::GamePrepareTag));
    ASSERT_TRUE(world.Tap("Continue"));
    ASSERT_EQ(world.stub->Count("StartGame"), 1u);

    // No frame is stepped before the check, so the call to the game has to happen inside
    // ShowRoundScreen itself.
    world.frame()->ShowRoundScreen(0);
    EXPECT_EQ(world.stub->Count("StepNextRound"), 1u) << "at once";
    EXPECT_FALSE(world.Showing(MinigameTags::RoundInformTag));

    world.frame()->ShowRoundScreen(2);
    EXPECT_TRUE(world.Showing(MinigameTags::RoundInformTag));
    EXPECT_EQ(world.ui.TextOf(world.Screen(MinigameTags::RoundInformTag)), "2");
    // 1.4 s is too early and 1.6 s in all is late enough, which places the end of the round screen
    // between the two.
    world.driver.Advance(1.4);
    EXPECT_EQ(world.stub->Count("StepNextRound"), 1u);
    world.driver.Advance(0.2);
    EXPECT_EQ(world.stub->Count("StepNextRound"), 2u);
    EXPECT_FALSE(world.Showing(MinigameTags::RoundInformTag));

    // A round screen hidden before its time drops its timer.
    world.frame()->ShowRoundScreen(3);
    // Hides the round screen while its timer is still running. The 2 s that follow are longer than
    // the timer, so a third step would have come by then.
    world.frame()->HideAllExceptOne(world.frame()->_gamePresenter.Get());
    world.driver.Advance(2);
    EXPECT_EQ(world.stub->Count("StepNextRound"), 2u);
}

TEST(GameFrameRounds, RoundFeedbackShowsTheLastRoundAndItsHideLeavesTheResultRows)
{
    GameSceneBuilder::Options options;
    options.roundFeedback = true;
    FrameWorld world{options};
    ASSERT_TRUE(world.Tap("Go"));
    auto* feedback = world.built.feedback;
    // The first argument is the round the record belongs to. A right answer has no correct text to
    // show, hence std::nullopt.
    feedback->PushFeedbackRecord(0, std::make_shared<FeedbackModel>(true, "First?", "Yes", std::nullopt));
    world.frame()->ShowRoundFeedbackScreen();
    world.driver.Step();
    ASSERT_TRUE(world.Showing(MinigameTags::RoundFeedbackTag));
    EXPECT_TRUE(world.ui.FindByLabel("First?"));
    ASSERT_TRUE(world.Tap("Next round"));
    EXPECT_FALSE(world.Showing(MinigameTags::RoundFeedbackTag));
    EXPECT_EQ(world.stub->Count("StepNextRound"), 1u);

    feedback->PushFeedbackRecord(1, std::make_shared<FeedbackModel>(false, "Second?", "No", "Yes "));
    feedback->GameScore(1, 2);
    world.frame()->ShowRoundFeedbackScreen();
    world.driver.Step();
    // The result opens while the round feedback is still up, so hiding that screen is part of this
    // change. If the hide cleared the shared presenter, the rows and the score checked below would
    // be lost.
    world.frame()->ShowEndGameFeedbackScreen();
    world.driver.Step();
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    // One row for each of the two rounds, though the round feedback had already shown the first.
    EXPECT_EQ(feedback->RowCount(), 2u) << "hiding the round feedback left the result rows";
    EXPECT_EQ(feedback->GetScorePercent(), 50) << "and the score";
    EXPECT_EQ(world.Events("mini_game_result_screen_viewed")[0]["score"], 50);
}
