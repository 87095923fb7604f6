// The result screen: rows, banners, percentages, row sizing.
#include "engine/ui/RectTransform.h"
#include "minigames/frame/FeedbackItem.h"
#include "model/records/FeedbackModel.h"
#include "platform/Device.h"
#include "tests/minigames/GameFrameSupport.h"

#include <gtest/gtest.h>

using frame_test::FrameWorld;

namespace {

// Each call makes a new object, so a test that needs the same line twice has to keep the pointer,
// as the first test does with "1b". Without a fourth argument the line carries no correct answer.
std::shared_ptr<FeedbackModel> Line(bool right, const std::string& question, const std::string& chosen = "c",
                                    FeedbackModel::Text correct = std::nullopt)
{
    return std::make_shared<FeedbackModel>(right, question, chosen, correct);
}

// The question texts of the rows under the container, in child order, up to the marker.
std::vector<std::string> Rows(engine::Transform* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->childCount(); ++i) {
        auto* row = list->GetChild(i)->gameObject();
        // A destroyed row can still be a child of the list until a later frame, so it is left out
        // here and the result matches what stays on screen.
        if (row->isPendingDestroy())
            continue;
        // The marker becomes "|", so one comparison checks both the rows and that the marker sits
        // behind them.
        if (row->name() == "EndOfList") {
            out.push_back("|");
            continue;
        }
        if (auto* item = row->GetComponent<FeedbackItem>())
            out.push_back(item->_gameContent->text());
    }
    return out;
}

} // namespace

TEST(ResultScreen, ResultRowsGoByAscendingKeyInPushOrderAndRoundRowsLatestFirst)
{
    GameSceneBuilder::Options options;
    options.roundFeedback = true;
    FrameWorld world{options};
    auto* feedback = world.built.feedback;
    feedback->PushFeedbackRecord(1, Line(true, "1a"));
    auto twice = Line(false, "1b");
    feedback->PushFeedbackRecord(1, twice);
    feedback->PushFeedbackRecord(1, twice);
    // Key 0 is pushed after key 1, yet "0a" is expected first on the result screen, so the order
    // there comes from the keys and not from the time of the push.
    feedback->PushFeedbackRecord(0, Line(true, "0a"));
    feedback->PushFeedbackRecord(2, Line(false, "2a"));
    feedback->PushFeedbackRecord(2, Line(true, "2b"));

    // Keys 0, 1 and 2 exist, so the last round is key 2. Its lines come out newest first, and only
    // "2b" is right, which makes the round count 1.
    feedback->ShowRoundFeedback();
    EXPECT_EQ(Rows(feedback->_roundFeedbackList.Get()), (std::vector<std::string>{"2b", "2a"}));
    EXPECT_EQ(feedback->_goodAnswerPerRound->text(), "1");
    feedback->ShowGameFeedback();
    EXPECT_EQ(Rows(feedback->_gameFeedbackList.Get()),
              (std::vector<std::string>{"0a", "1a", "1b", "2a", "2b", "|"}))
        << "the same line pushed twice is one row";
    // Right lines are 0a, 1a and 2b; wrong ones are 1b and 2a. The second push of 1b adds nothing
    // to the wrong total.
    EXPECT_EQ(feedback->_totalGoodAnswer->text(), "3");
    EXPECT_EQ(feedback->_totalBadAnswer->text(), "2");

    // The score is stored before either list is cleared, so the later reads of 3 and of 3/5 = 60
    // percent show that hiding leaves it alone.
    feedback->GameScore(3, 5);
    feedback->HideRoundFeedback();
    world.driver.Step();
    EXPECT_EQ(Rows(feedback->_gameFeedbackList.Get()).size(), 6u) << "hiding the round keeps the result rows";
    EXPECT_TRUE(Rows(feedback->_roundFeedbackList.Get()).empty());
    EXPECT_EQ(feedback->GetCurrentGameScore(), 3);
    feedback->HideGameFeedback();
    world.driver.Step();
    // The marker belongs to the list and not to the rows, so it outlives the clearing.
    EXPECT_EQ(Rows(feedback->_gameFeedbackList.Get()), std::vector<std::string>{"|"});
    EXPECT_EQ(feedback->GetScorePercent(), 60) << "clearing rows never resets the stored score";
}

TEST(ResultScreen, MissingKeysAreLoggedAndSkipped)
{
    GameSceneBuilder::Options options;
    options.roundFeedback = true;
    FrameWorld world{options};
    auto* feedback = world.built.feedback;
    feedback->PushFeedbackRecord(1, Line(true, "one"));
    feedback->PushFeedbackRecord(2, Line(true, "two"));
    // Two keys are stored, so keys 0 and 1 are tried: 0 is missing and gets logged, 1 gives "one".
    // Key 2 lies beyond the count and "two" stays out.
    feedback->ShowGameFeedback();
    EXPECT_EQ(Rows(feedback->_gameFeedbackList.Get()), (std::vector<std::string>{"one", "|"}))
        << "keys at or above the key count are not shown";
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, "Cannot get feedback data of round 0"));
}

TEST(ResultScreen, AMissingLastRoundIsLoggedAndCountsNothing)
{
    GameSceneBuilder::Options options;
    options.roundFeedback = true;
    FrameWorld gap{options};
    gap.built.feedback->PushFeedbackRecord(0, Line(true, "zero"));
    // The gap at key 1 matters: with keys 0 and 2 the count is 2, the last round is taken as 2 - 1
    // = 1, and nothing is stored there.
    gap.built.feedback->PushFeedbackRecord(2, Line(true, "two"));
    gap.built.feedback->ShowRoundFeedback();
    EXPECT_TRUE(gap.driver.log().Contains(engine::LogType::Error, "Cannot get last round feedback data!"))
        << "two keys: the last round is key 1";
    EXPECT_EQ(gap.built.feedback->_goodAnswerPerRound->text(), "0");
}

TEST(ResultScreen, ThePercentRoundsHalfToEvenAndEachScoreGetsExactlyOneBanner)
{
    FrameWorld world{{}};
    auto* feedback = world.built.feedback;
    // The text and the integer are separate results of one score: 2/3 is 66.67 percent, shown as
    // "67%" but read back as 66. For 1/8 both give 12, since 12.5 goes to the even neighbour. A
    // maximum of 0 counts as 0 percent.
    struct Case {
        int score, max;
        const char* percent;
        engine::Text* banner;
        int integer;
    };
    const Case cases[] = {
        {9, 10, "90%", feedback->_resultFeedbackAwesome.Get(), 90},
        {17, 20, "85%", feedback->_resultFeedbackGreatJob.Get(), 85},
        {8, 10, "80%", feedback->_resultFeedbackGoodjob.Get(), 80},
        {2, 3, "67%", feedback->_resultFeedbackGoodjob.Get(), 66},
        {1, 2, "50%", feedback->_resultFeedbackTryagain.Get(), 50},
        {1, 8, "12%", feedback->_resultFeedbackTryagain.Get(), 12},
        {0, 0, "0%", feedback->_resultFeedbackTryagain.Get(), 0},
    };
    for (const auto& c : cases) {
        feedback->GameScore(c.score, c.max);
        EXPECT_EQ(feedback->_scorePercentage->text(), c.percent) << c.score << "/" << c.max;
        // The cases share one presenter, so looking at the four banners together also proves that
        // the banner of the previous case was switched off.
        for (auto* banner : {feedback->_resultFeedbackAwesome.Get(), feedback->_resultFeedbackGreatJob.Get(),
                             feedback->_resultFeedbackGoodjob.Get(), feedback->_resultFeedbackTryagain.Get()})
            EXPECT_EQ(banner->gameObject()->activeSelf(), banner == c.banner) << c.score << "/" << c.max;
        EXPECT_EQ(feedback->GetScorePercent(), c.integer) << "truncated";
    }
}

TEST(ResultScreen, AWrongRowShowsTheCorrectAnswerBehindItsLocalisedLabelAndRowsSizeToTheirTexts)
{
    FrameWorld world{{}};
    auto& table = world.device.device().localization();
    // The language is in place before the rows are shown, because the label ahead of the correct
    // answer is looked up in this table.
    table.SetTexts("zh-CN", {{"game_feedback_correct_answer", "正确答案"}});
    table.SetCurrentLanguageCode("zh-CN");
    auto* feedback = world.built.feedback;
    // The blank at the end of "A " is deliberate: the expected row text ends with it too, so the
    // answer must pass through untrimmed.
    feedback->PushFeedbackRecord(0, Line(false, "Q?", "B", "A "));
    feedback->PushFeedbackRecord(1, Line(true, "Q2?", "A"));
    feedback->PushFeedbackRecord(2, Line(false, "Q3?", "C"));
    feedback->ShowGameFeedback();
    auto* list = feedback->_gameFeedbackList.Get();
    auto* wrong = list->GetChild(0)->gameObject()->GetComponent<FeedbackItem>();
    auto* right = list->GetChild(1)->gameObject()->GetComponent<FeedbackItem>();
    auto* bare = list->GetChild(2)->gameObject()->GetComponent<FeedbackItem>();
    ASSERT_TRUE(wrong && right && bare);
    EXPECT_EQ(bare->_correctAnswer->text(), "")
        << "a wrong line without a correct answer shows no bare label";
    EXPECT_EQ(wrong->_correctAnswer->text(),
              "<font=\"Roboto-Bold SDF ASCII Extend SDF\"><color=#2E3540FF>正确答案: </color></font>A ");
    EXPECT_EQ(wrong->_userSelection->text(), "B");
    EXPECT_FALSE(right->_correctAnswer) << "the right-row template has no correct-answer text";

    // Fixed preferred sizes keep the expected heights independent of font metrics.
    wrong->_gameContent->SetPreferredSizeOverride(engine::Vector2{900, 60});
    wrong->_userSelection->SetPreferredSizeOverride(engine::Vector2{900, 30});
    wrong->_correctAnswer->SetPreferredSizeOverride(engine::Vector2{900, 50});
    wrong->_space = 10;
    right->_gameContent->SetPreferredSizeOverride(engine::Vector2{900, 10});
    right->_userSelection->SetPreferredSizeOverride(engine::Vector2{900, 10});
    // The sizes are read only after a few frames, so that the new text heights have reached the
    // content and then the row around it.
    world.driver.Steps(3);
    auto height = [](engine::Component* c) {
        return static_cast<engine::RectTransform*>(c->transform())->rect().height;
    };
    // The texts give 60 + 30 + 50 = 140, and the space of 10 is added once, which makes 150. The
    // row adds 20 of padding for 170. The right row's two texts need far less than 60, so the
    // icon's height decides: 60, and 80 with padding.
    EXPECT_FLOAT_EQ(wrong->_content->rect().height, 150);
    EXPECT_FLOAT_EQ(height(wrong), 170) << "with the row's top and bottom padding";
    EXPECT_FLOAT_EQ(right->_content->rect().height, 60) << "never lower than the icon";
    EXPECT_FLOAT_EQ(height(right), 80);
}
