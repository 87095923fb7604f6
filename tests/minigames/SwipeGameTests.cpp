// The swipe-sorting game played from its tile: what counts as a swipe, the judging and its looks,
// the stack moving up, the round feedback, a second question and the records.
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/content/QnASortSwipeModel.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/games/swipe/SortingSwipeModel.h"
#include "minigames/games/swipe/SortingSwipePresenter.h"
#include "model/records/FeedbackModel.h"
#include "tests/minigames/QuizGameWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// Builds one question's content as JSON. Starting from json::array() matters for an empty side: a
// default json would stay null, whereas here a question without responses still carries two empty
// arrays, which the last test relies on.
json SwipeQuestion(const std::string& id, std::vector<std::string> left, std::vector<std::string> right)
{
    json l = json::array();
    json r = json::array();
    for (auto& text : left)
        l.push_back(Response(text));
    for (auto& text : right)
        r.push_back(Response(text));
    return {{"ContentfulId", id},     {"Question", "Feature or benefit?"},
            {"InputLeft", "Feature"}, {"InputRight", "Benefit"},
            {"LeftResponse", l},      {"RightResponse", r}};
}

// Adds swipe gestures and views of the card stack to the quiz world. The helpers read the game's
// current state on every call, so a test need not know in which order the cards were dealt.
class SwipeWorld : public QuizGameWorld {
public:
    explicit SwipeWorld(json questions) : QuizGameWorld("SortingSwipe", "SortingSwipe", std::move(questions))
    {}

    SortingSwipePresenter* Game() const { return engine::FindObjectOfType<SortingSwipePresenter>(true); }
    // CurrentValue() counts the cards already gone, so it doubles as the index of the front card
    // in Dealt(). Call this only while a card is left: after the last one the index lies past the
    // end.
    std::string Front() const
    {
        auto* game = Game();
        return game->Dealt()[static_cast<size_t>(game->CurrentValue())]->answer->Value();
    }
    // Finds the side by comparing texts, so a question used here needs card texts that differ
    // between left and right.
    bool FrontIsLeft() const
    {
        const auto& left = Game()->CurrentQuestion()->leftResponse;
        return std::any_of(left.begin(), left.end(), [&](auto& r) { return r->answer->Value() == Front(); });
    }
    engine::Vector2 Centre() const
    {
        return {static_cast<float>(engine::Screen::width()) / 2,
                static_cast<float>(engine::Screen::height()) / 2};
    }
    // A touch that travels (dx, dy) and is lifted, or cancelled.
    void Touch(float dx, float dy, bool cancel = false)
    {
        // The halfway move gives the game a drag to follow before the finger lifts. One frame is
        // stepped afterwards, enough for the judging but not for the card's flight, so callers can
        // look at the game in between.
        const engine::Vector2 from = Centre();
        ui().Press(from);
        ui().Move(from + engine::Vector2{dx / 2, dy / 2});
        if (cancel)
            ui().Cancel(from + engine::Vector2{dx, dy});
        else
            ui().Release(from + engine::Vector2{dx, dy});
        driver->Step();
    }
    // Swipes the front card to its own side or to the other one, and lets it fly.
    void Sort(bool right)
    {
        // Here right means correct, not the direction. A left card with right = true gives true ==
        // true, a swipe to the left; a left card with right = false gives false, a swipe to the
        // right and so a mistake. For a right card, false == true sends it right.
        const bool left = FrontIsLeft() == right;
        Touch(left ? -300.0f : 300.0f, 0);
        // Half a second outlasts the flight. Without it the next swipe would be ignored, because
        // the front card would still be in the air.
        driver->Advance(0.5);
    }
    // The status doubles as an index into the three arrows. True means that arrow is active and
    // the other two are not, so two arrows lit at once fail as well.
    bool Lit(const std::array<engine::Ref<engine::Image>, 3>& arrows,
             SortingSwipePresenter::ArrowStatus status)
    {
        for (int i : {0, 1, 2})
            if (arrows[i]->gameObject()->activeSelf() != (i == status))
                return false;
        return true;
    }
    // The index is the card's slot in _cards, not its current position in the stack, so the same
    // index follows one card as it moves up.
    engine::Vector2 Place(int card) const
    {
        return dynamic_cast<engine::RectTransform*>(Game()->_cards[card]->transform())->anchoredPosition();
    }
};

} // namespace

TEST(SwipeGame, ASwipeTravelsBeyondFiftyPixelsMostlySidewaysOnlyWhileTheClockRunsAndOneCardAtATime)
{
    engine::Random::InitState(5);
    SwipeWorld world{json::array({SwipeQuestion("s1", {"A1", "A2", "A3"}, {"B1", "B2", "B3"})})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    // Each row isolates one condition: 40 falls short of 50 pixels, 60 by 70 is long enough but
    // more vertical than sideways, and the cancelled touch travels 300 yet counts for nothing. The
    // running total after the five rows is 0, 1, 1, 1, 2.
    struct Case {
        const char* name;
        float dx, dy;
        bool cancel;
        bool swipe;
    } cases[] = {{"40 pixels sideways", 40, 0, false, false},
                 {"60 sideways and 30 up", 60, 30, false, true},
                 {"60 sideways and 70 up", 60, 70, false, false},
                 {"a cancelled touch", -300, 0, true, false},
                 {"60 to the left and 30 down", -60, -30, false, true}};
    size_t swipes = 0;
    for (const Case& c : cases) {
        world.Touch(c.dx, c.dy, c.cancel);
        world.driver->Advance(0.5);
        swipes += c.swipe ? 1 : 0;
        // A score is recorded for a wrong swipe too, so the count follows the swipes and does not
        // depend on which side the front card belongs to.
        EXPECT_EQ(game->GameScores().size(), swipes) << c.name;
        EXPECT_EQ(game->CurrentValue(), static_cast<int>(swipes)) << c.name;
    }

    // A second swipe while the front card flies is ignored.
    world.Touch(300, 0);
    // Just one frame has passed since the first release. The score is there at once, while
    // CurrentValue() is checked after the flight.
    world.Touch(300, 0);
    EXPECT_EQ(game->GameScores().size(), swipes + 1);
    world.driver->Advance(0.5);
    EXPECT_EQ(game->CurrentValue(), static_cast<int>(swipes + 1));

    // Paused, the clock neither runs nor takes swipes.
    auto* bar = engine::FindObjectOfType<ProgressTimeBar>();
    // Taken before the pause, to compare with the text after it.
    const std::string before = bar->_timeText->text();
    game->OnGamePaused();
    world.driver->Advance(10);
    world.Touch(300, 0);
    EXPECT_EQ(game->GameScores().size(), swipes + 1) << "no swipe while paused";
    game->OnGameResume();
    // The bar gets one running frame to redraw its text before it is compared.
    world.driver->Step();
    EXPECT_EQ(bar->_timeText->text(), before) << "a pause of 10 s leaves the time shown";
}

TEST(SwipeGame, SortsIntoLitSidesMovesTheStackUpAndPlaysASecondQuestionToAResultThatKeepsItsRows)
{
    engine::Random::InitState(11);
    SwipeWorld world{json::array({SwipeQuestion("s1", {"A1", "A2", "A3"}, {"B1", "B2", "B3"}),
                                  SwipeQuestion("s2", {"C1"}, {"D1", "D2"})})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    // Six cards in the first question and three in the second, one point each.
    EXPECT_EQ(game->MaxRawScore(), 9);
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/LeftCategory"), "Feature");
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/RightCategory"), "Benefit");
    // The starting places serve as the reference for the whole test: for the cards that move up,
    // for the last card coming to the front and for the stack of the second question.
    std::vector<engine::Vector2> places;
    for (int i = 0; i < 6; ++i)
        places.push_back(world.Place(i));

    // The front card to its own side: a point, that side's good arrow and highlighted name.
    const bool firstLeft = world.FrontIsLeft();
    world.Touch(firstLeft ? -300.0f : 300.0f, 0);
    EXPECT_EQ(game->Score(), 1);
    // Checked while the card still flies, since the arrows return to normal once it has gone.
    EXPECT_TRUE(
        world.Lit(firstLeft ? game->_leftArrowImages : game->_rightArrowImages, SortingSwipePresenter::Good));
    EXPECT_EQ((firstLeft ? game->_leftText : game->_rightText)->color(), game->_textHighlightColor);
    EXPECT_EQ((firstLeft ? game->_rightText : game->_leftText)->color(), game->_textNormalColor);
    world.driver->Advance(0.5);
    EXPECT_TRUE(world.Lit(game->_leftArrowImages, SortingSwipePresenter::Normal)) << "normal after the fly";
    // Six dealt, the first gone: the next three moved up one place each, the fifth stayed.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(world.Place(i), places[static_cast<size_t>(i - 1)]) << "card " << i;
    EXPECT_EQ(world.Place(4), places[4]);

    // The front card to the other side: that side's bad arrow.
    const bool secondLeft = world.FrontIsLeft();
    // Kept for the feedback, where this card must turn up as the second line.
    const std::string wrongCard = world.Front();
    world.Touch(secondLeft ? 300.0f : -300.0f, 0);
    EXPECT_EQ(game->Score(), 1);
    EXPECT_TRUE(
        world.Lit(secondLeft ? game->_rightArrowImages : game->_leftArrowImages, SortingSwipePresenter::Bad));
    world.driver->Advance(0.5);
    world.Sort(true);
    world.Sort(true);
    // Two left: only the last one moves up.
    const engine::Vector2 fifthPlace = world.Place(5);
    world.Sort(true);
    EXPECT_EQ(world.Place(5), places[0]) << "the last card comes to the front";
    EXPECT_NE(fifthPlace, places[0]);
    EXPECT_FALSE(world.Showing(MinigameTags::RoundFeedbackTag));
    world.Sort(true);
    EXPECT_TRUE(game->SwipeDisabled());
    ASSERT_TRUE(world.Showing(MinigameTags::RoundFeedbackTag)) << "the last card brings the round feedback";

    auto* feedback = engine::FindObjectOfType<FeedbackPresenter>();
    // Entry 0 belongs to the first question. Its lines follow the order of the swipes, so index 1
    // is the deliberate mistake.
    const auto& lines = feedback->GameFeedbacks().at(0).feedbacks;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1]->gameContent->Value(), wrongCard) << "upper case of a card without letters to change";
    EXPECT_EQ(lines[1]->correctAnswer->Value(), secondLeft ? " Feature" : " Benefit")
        << "a wrong line names the card's own category after a blank";
    EXPECT_FALSE(lines[0]->correctAnswer->Value().has_value());

    // The second question plays like the first, from a stack put back together.
    ASSERT_TRUE(world.Tap("Next round"));
    ASSERT_EQ(game->QuestionIndex(), 1);
    EXPECT_EQ(game->CurrentValue(), 0);
    EXPECT_FALSE(game->SwipeDisabled());
    EXPECT_EQ(game->MaxValue(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(world.Place(i), places[static_cast<size_t>(i)]) << "card " << i << " back in place";
    EXPECT_FALSE(world.Active("Canvas/GamePlay/Stack/Card")) << "the undealt cards are put away";
    // Two right and one wrong add 2 points to the 5 of the first question, 7 of 9 in total.
    world.Sort(true);
    world.Sort(true);
    world.Sort(false);
    ASSERT_TRUE(world.Showing(MinigameTags::RoundFeedbackTag));
    ASSERT_TRUE(world.Tap("Next round"));
    // 0.7 s stays just below the wait and the further 0.1 s passes it, which pins the delay from
    // both sides.
    world.driver->Advance(0.7);
    EXPECT_FALSE(world.Showing(MinigameTags::GameFeedbackTag)) << "the end waits 0.75 s after Next";
    world.driver->Advance(0.1);
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 2));

    // The round feedback's hide kept the result rows and the score.
    EXPECT_EQ(feedback->_scorePercentage->text(), "78%") << "seven of nine";
    EXPECT_EQ(engine::FindObjectsOfType<FeedbackItem>().size(), 9u);
    ASSERT_TRUE(world.Posted(9));
    int raw = 0;
    // Every record holds the points of one card, at most 1, but the percentage of the whole game.
    // The raw scores therefore have to add up to 7 while 78 repeats on all nine.
    for (auto& score : world.Scores()) {
        raw += score["RawScore"].get<int>();
        EXPECT_EQ(score["CompletedAsPercent"], 78);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
    }
    EXPECT_EQ(raw, 7);
    EXPECT_EQ(world.Scores().front()["GameContentfulId"], "s1");
    EXPECT_EQ(world.Scores().back()["GameContentfulId"], "s2");
}

TEST(SwipeGame, OnlyDealtCardsCountAndAQuestionWithoutResponsesIsSkipped)
{
    SwipeWorld world{json::array(
        {SwipeQuestion("s1", {"A1", "A2", "A3", "A4"}, {"B1", "B2", "B3"}), SwipeQuestion("empty", {}, {})})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    // The question with two empty sides is dropped from the model, so one of the two remains.
    EXPECT_EQ(game->Model()->questionAnswers.size(), 1u);
    // The maximum follows the cards dealt, not the responses written: with 7 as the maximum, a
    // faultless game could not reach 100 percent.
    EXPECT_EQ(game->MaxRawScore(), 6) << "seven responses on six cards";
    EXPECT_EQ(game->MaxValue(), 6);
}
