// The two ranking games played from their tiles: dealing, dragging into order, judging, the result
// lines under each question, the clock and the records.
#include "engine/ui/Button.h"
#include "minigames/frame/SortBubbleFeedbackPresenter.h"
#include "minigames/games/ranking/RankingAPresenter.h"
#include "minigames/games/ranking/RankingBPresenter.h"
#include "minigames/games/ranking/RankingItem.h"
#include "model/records/FeedbackModel.h"
#include "model/records/QnARanking.h"
#include "tests/minigames/QuizGameWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// The list is given in the right order, and the position numbers 1, 2, 3 and so on carry that
// order into the content.
json Ranking(const std::string& id, const std::string& question, const std::vector<std::string>& order)
{
    json responses = json::array();
    for (size_t i = 0; i < order.size(); ++i)
        responses.push_back(Response(order[i], static_cast<int>(i + 1)));
    return {{"ContentfulId", id}, {"Question", question}, {"Responses", responses}};
}

const std::vector<std::string> kSteps{"Greet", "Ask", "Show", "Close"};
const std::vector<std::string> kReplies{"Listen", "Repeat", "Offer", "Thank"};
const std::vector<std::string> kCalls{"Dial", "Name", "Reason", "Book"};

std::vector<std::string> Texts(const std::vector<RankingItem*>& items)
{
    std::vector<std::string> out;
    for (auto* item : items)
        out.push_back(item->Text());
    return out;
}

class RankingAWorld : public QuizGameWorld {
public:
    explicit RankingAWorld(json questions) : QuizGameWorld("RankingA", "RankingA", questions) {}

    RankingAPresenter* Game() const { return engine::FindObjectOfType<RankingAPresenter>(true); }
    SortBubbleFeedbackPresenter* Result() const
    {
        return engine::FindObjectOfType<SortBubbleFeedbackPresenter>(true);
    }
    // Reads the items by place, so the result is the order the player sees.
    std::vector<std::string> OnScreen() const { return Texts(Game()->ItemsInOrder()); }
    // Drags the items into the given order, each onto the item at its place.
    void Arrange(const std::vector<std::string>& order)
    {
        // Fills the places from the first to the last. The items are read again on each pass
        // because the drag before has changed their order, and places before p already hold their
        // final item. An item that is already right is dropped on itself.
        for (size_t p = 0; p < order.size(); ++p) {
            auto items = Game()->ItemsInOrder();
            auto found = std::find_if(items.begin(), items.end(),
                                      [&](RankingItem* item) { return item->Text() == order[p]; });
            ASSERT_NE(found, items.end()) << order[p];
            ui().Drag((*found)->gameObject(), items[p]->gameObject(), 6);
        }
        // Checks the whole order at the end, since a later drag could have disturbed an earlier
        // place. The fatal assertions are also why this method returns void.
        ASSERT_EQ(OnScreen(), order);
    }
    std::vector<std::string> Lines(const std::string& question) const
    {
        std::vector<std::string> out;
        // The result lines of the questions share key 0 and are told apart by category, which is
        // the question text. The lookup throws when nothing has been judged yet.
        for (auto& [category, lines] : Result()->CategoryFeedbacks().at(0).categories)
            if (category == question)
                for (auto& line : lines.feedbacks)
                    out.push_back(
                        (line->selectionResult ? "+" : "-") + line->gameContent->Value().value_or("") +
                        (line->userSelection->Value() ? " / " + *line->userSelection->Value() : ""));
        return out;
    }
};

class RankingBWorld : public QuizGameWorld {
public:
    explicit RankingBWorld(json questions) : QuizGameWorld("RankingB", "RankingB", questions) {}

    RankingBPresenter* Game() const { return engine::FindObjectOfType<RankingBPresenter>(true); }
    // Searches the items of the question in play, so a text from another question gives null and
    // Drop then returns false.
    RankingItem* Item(const std::string& text) const
    {
        for (auto& ref : Game()->_rankingItems)
            if (ref && ref->Text() == text)
                return ref.Get();
        return nullptr;
    }
    // Drags the item with the text onto box n (counted from 1), one frame per step; the frames
    // after the release are left to the test.
    bool Drop(const std::string& text, int box)
    {
        auto* item = Item(text);
        // Boxes are counted from 1 in the tests and from 0 in the list. No frame is stepped after
        // the drag, because the judgement is timed in frames from the drop.
        return item &&
               ui().Drag(item->gameObject(), Game()->Boxes()[static_cast<size_t>(box - 1)]->gameObject(), 4);
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> out;
        // An empty box becomes "-", so the result keeps one entry for each box and the positions
        // stay readable.
        for (auto* item : Game()->ItemsInBoxes())
            out.push_back(item ? item->Text() : "-");
        return out;
    }
    // Whether every item stands in its own holding slot, the first in the first.
    bool ItemsInSlots() const
    {
        auto* game = Game();
        // Compares parents, not screen positions, so an item counts as back only when it really
        // hangs under its own slot's content.
        for (size_t i = 0; i < game->_rankingItems.size(); ++i)
            if (game->_rankingItems[i]->transform()->parent() != game->Slots()[i]->content())
                return false;
        return true;
    }
};

} // namespace

TEST(RankingA, DealsShuffledTextsJudgesFromTheLastPlaceAndRecordsTheItemsInPlace)
{
    RankingAWorld world{
        json::array({Ranking("a1", "Order the visit", kSteps), Ranking("a2", "Order the replies", kReplies),
                     Ranking("a3", "Order the call", kCalls)})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    auto shown = world.OnScreen();
    // The deal is random, so the test asks for the same four texts in whatever order.
    EXPECT_TRUE(std::is_permutation(shown.begin(), shown.end(), kSteps.begin(), kSteps.end()));
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Question"), "Order the visit");
    EXPECT_EQ(game->MaxRawScore(), 12);

    world.Arrange(kSteps);
    ASSERT_TRUE(world.Tap("Submit"));
    // Judging starts at the last place, so the lines run from 4 down to 1.
    EXPECT_EQ(world.Lines("Order the visit"),
              (std::vector<std::string>{"+<b>4</b>. Close", "+<b>3</b>. Show", "+<b>2</b>. Ask",
                                        "+<b>1</b>. Greet"}));
    EXPECT_EQ(game->Score(), 4);
    EXPECT_EQ(game->ItemsInOrder()[0]->StateWord(), "right");
    EXPECT_FALSE(world.ui().IsInteractable(world.ui().FindByLabel("Submit"))) << "once per question";
    // Calls the submit directly, past the disabled button. The question must not be judged twice:
    // there is still one score and there are still four lines.
    game->DoSubmit();
    EXPECT_EQ(game->GameScores().size(), 1u);
    EXPECT_EQ(world.Lines("Order the visit").size(), 4u);
    // The judged items stay for 0.8 s, so 0.7 s falls short of it and the next 0.2 s goes past it.
    world.driver->Advance(0.7);
    EXPECT_EQ(game->QuestionIndex(), 0) << "the judged items stay for 0.8 s";
    world.driver->Advance(0.2);
    ASSERT_EQ(game->QuestionIndex(), 1);
    EXPECT_TRUE(world.Active("Canvas/GamePlay/RankingList/Item1"));
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Round"), "1");

    // Two in place: the first two swapped.
    world.Arrange({"Repeat", "Listen", "Offer", "Thank"});
    ASSERT_TRUE(world.Tap("Submit"));
    // A wrong line names the item standing at the place and then the one that belongs there: place
    // 2 holds "Listen" where "Repeat" should be. Right lines have no second part.
    EXPECT_EQ(world.Lines("Order the replies"),
              (std::vector<std::string>{"+<b>4</b>. Thank", "+<b>3</b>. Offer", "-<b>2</b>. Listen / Repeat",
                                        "-<b>1</b>. Repeat / Listen"}));
    world.driver->Advance(0.9);
    // One in place: the other three turned round.
    world.Arrange({"Dial", "Book", "Name", "Reason"});
    ASSERT_TRUE(world.Tap("Submit"));
    // 0.9 s passes the 0.8 s wait but not the 0.75 s that follows it. The result is due at about
    // 1.55 s, which the next 0.8 s reaches.
    world.driver->Advance(0.9);
    EXPECT_FALSE(world.Showing(MinigameTags::GameFeedbackTag)) << "the end waits 0.75 s";
    world.driver->Advance(0.8);
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    // Four, two and one in place make 7 of 12, or 58.3%.
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Percent"), "58%");
    EXPECT_EQ(world.Result()->Blocks().size(), 3u) << "one block per question";

    ASSERT_TRUE(world.Posted(3));
    auto scores = world.Scores();
    std::vector<int> raw;
    // One record for each question, worth up to its four items, with the percentage of the whole
    // game on each.
    for (auto& score : scores) {
        EXPECT_EQ(score["MaxPossibleRawScore"], 4);
        EXPECT_EQ(score["CompletedAsPercent"], 58);
        raw.push_back(score["RawScore"]);
    }
    EXPECT_EQ(raw, (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(scores[1]["GameContentfulId"], "a2");
}

TEST(RankingA, NineOfTwelveInPlaceGiveSeventyFive)
{
    RankingAWorld world{
        json::array({Ranking("a1", "Order the visit", kSteps), Ranking("a2", "Order the replies", kReplies),
                     Ranking("a3", "Order the call", kCalls)})};
    ASSERT_TRUE(world.Play());
    // The first two questions are fully right and the third has one item in place: 4 + 4 + 1 is 9
    // of 12. Each wait of 0.9 s passes the 0.8 s hold, so the next question is there to arrange.
    for (const auto* order : {&kSteps, &kReplies}) {
        world.Arrange(*order);
        ASSERT_TRUE(world.Tap("Submit"));
        world.driver->Advance(0.9);
    }
    world.Arrange({"Dial", "Book", "Name", "Reason"});
    ASSERT_TRUE(world.Tap("Submit"));
    // Covers both waits after the last question, 0.8 s and 0.75 s.
    world.driver->Advance(1.7);
    ASSERT_TRUE(world.Posted(3));
    for (auto& score : world.Scores())
        EXPECT_EQ(score["CompletedAsPercent"], 75);
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Percent"), "75%");
}

TEST(RankingA, TimeUpDuringAQuestionLeavesItUnrecordedAndPausesHoldTheClock)
{
    RankingAWorld world{json::array(
        {Ranking("a1", "Order the visit", kSteps), Ranking("a2", "Order the replies", kReplies)})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    world.Arrange(kSteps);
    ASSERT_TRUE(world.Tap("Submit"));
    // Passes the hold after the first question, so the clock runs out while the second one is
    // open.
    world.driver->Advance(1.0);
    ASSERT_TRUE(world.Tap("Exit"));
    // The time is read after the popup has opened, so the 30 s that follow must leave it
    // unchanged.
    const float held = game->CoolDownTime();
    world.driver->Advance(30);
    EXPECT_FLOAT_EQ(game->CoolDownTime(), held) << "the pause popup holds the clock";
    ASSERT_TRUE(world.Tap("Resume"));
    world.driver->Advance(180);
    ASSERT_TRUE(world.Showing(MinigameTags::TimeOverPopupTag));
    EXPECT_FALSE(game->IsClockRunning());
    ASSERT_TRUE(world.Tap("See results"));
    world.driver->Advance(0.1);
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    ASSERT_TRUE(world.Posted(1));
    // Posted is content with one record or more, so a further second gives a late second record
    // time to appear before the exact count is checked.
    world.driver->Advance(1);
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 1u) << "the second question was never submitted";
    EXPECT_EQ(scores[0]["GameContentfulId"], "a1");
    // The open question still counts towards the possible score: 4 of 8 is 50%, not 100%.
    EXPECT_EQ(scores[0]["CompletedAsPercent"], 50);
}

TEST(RankingA, QuestionsWithAnotherNumberOfResponsesAreSkipped)
{
    // A question needs exactly four responses to be played. The one that fits stands between a
    // shorter and a longer one, and the possible score of 4 shows that neither of those is
    // counted.
    RankingAWorld world{json::array({Ranking("short", "Three only", {"A", "B", "C"}),
                                     Ranking("a1", "Order the visit", kSteps),
                                     Ranking("long", "Five", {"A", "B", "C", "D", "E"})})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    EXPECT_EQ(game->MaxRawScore(), 4);
    EXPECT_EQ(game->CurrentQuestion()->ContentfulId, "a1");
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning, "skipped the question short"));
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning, "skipped the question long"));
}

TEST(RankingB, FillingTheLastBoxJudgesTwoFramesLaterAndOnlyAllInPlaceIsRecorded)
{
    RankingBWorld world{json::array(
        {Ranking("b1", "Order the visit", kSteps), Ranking("b2", "Order the replies", kReplies)})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(world.ItemsInSlots());
    EXPECT_EQ(game->MaxRawScore(), 8);
    for (int box = 1; box <= 3; ++box)
        ASSERT_TRUE(world.Drop(kSteps[static_cast<size_t>(box - 1)], box));
    // Five frames are more than the two a judgement takes, so an early one would have shown up by
    // now.
    world.driver->Steps(5);
    EXPECT_EQ(world.Boxes(), (std::vector<std::string>{"Greet", "Ask", "Show", "-"}));
    EXPECT_TRUE(game->GameScores().empty()) << "three filled boxes judge nothing";
    ASSERT_TRUE(world.Drop("Close", 4));
    // Drop returns without a further frame, so the two steps below count exactly from the release.
    EXPECT_TRUE(game->GameScores().empty());
    world.driver->Step();
    EXPECT_TRUE(game->GameScores().empty()) << "one frame after the drop";
    world.driver->Step();
    ASSERT_EQ(game->GameScores().size(), 1u) << "two frames after the drop";
    EXPECT_EQ(game->GameScores()[0].RawScore, 4);
    EXPECT_EQ(game->GameScores()[0].MaxPossibleRawScore, 4);
    EXPECT_EQ(game->Score(), 4);
    EXPECT_EQ(game->ItemsInBoxes()[3]->StateWord(), "right");

    // During the 0.8 s after judging nothing takes a drop, so nothing is judged again.
    EXPECT_FALSE(game->Boxes()[0]->IsDropable());
    EXPECT_FALSE(game->Slots()[0]->IsDropable());
    world.ui().Drag(world.Item("Greet")->gameObject(), game->Slots()[0]->gameObject(), 4);
    world.driver->Steps(3);
    EXPECT_EQ(world.Boxes(), (std::vector<std::string>{"Greet", "Ask", "Show", "Close"}));
    EXPECT_EQ(game->GameScores().size(), 1u);
    // Passes the hold after judging, when the next question is dealt.
    world.driver->Advance(0.8);
    ASSERT_EQ(game->QuestionIndex(), 1);
    EXPECT_TRUE(world.ItemsInSlots()) << "the items are back in their slots for the next question";
    EXPECT_EQ(world.Boxes(), (std::vector<std::string>{"-", "-", "-", "-"}));

    // A drop on a filled box swaps: the box's item goes where the dropped one came from.
    ASSERT_TRUE(world.Drop("Listen", 1));
    ASSERT_TRUE(world.Drop("Repeat", 2));
    ASSERT_TRUE(world.Drop("Thank", 3));
    // "Thank" is pushed out of box 3 into the slot "Offer" came from, which is why box 4 is still
    // empty and nothing is judged.
    ASSERT_TRUE(world.Drop("Offer", 3));
    EXPECT_EQ(world.Boxes(), (std::vector<std::string>{"Listen", "Repeat", "Offer", "-"}));
    // Here the dropped item comes from box 2, so "Listen" moves there from box 1 and no box
    // becomes empty.
    ASSERT_TRUE(world.Drop("Repeat", 1));
    EXPECT_EQ(world.Boxes(), (std::vector<std::string>{"Repeat", "Listen", "Offer", "-"})) << "box to box";
    // Fills the last box and sets off the judgement with Repeat, Listen, Offer, Thank: the last
    // two are in place.
    ASSERT_TRUE(world.Drop("Thank", 4));
    world.driver->Steps(2);
    ASSERT_EQ(game->GameScores().size(), 2u);
    // The record is all or nothing, 4 or 0, while the score on the screen grows by the items in
    // place: 4 + 2 is 6.
    EXPECT_EQ(game->GameScores()[1].RawScore, 0) << "two of four in place record nothing";
    EXPECT_EQ(game->Score(), 6) << "the screen counts the two";
    world.driver->Advance(1.7);
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    // The records hold 4 and 0 out of a possible 8.
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Percent"), "50%") << "the result counts the records' units";
    // One unit on the screen: the totals and the score beside the percentage count what it is
    // made of (4 of 8), not the items in place (6).
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Totals/RightCount"), "4");
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Totals/WrongCount"), "4");
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Score/ScoreNumber"), "4");
    // Lets the delayed score text arrive, which must not bring back the 6 counted during play.
    world.driver->Advance(0.6);
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Score/ScoreNumber"), "4") << "the delayed score text agrees";
    ASSERT_TRUE(world.Posted(2));
    for (auto& score : world.Scores())
        EXPECT_EQ(score["CompletedAsPercent"], 50);
}
