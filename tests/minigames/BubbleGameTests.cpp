// The bubble-sorting game played from its tile: spawning and floating in, drops on the buckets and
// their refusals, the looks, the result lines under each bucket, and the records.
#include "engine/tween/Tween.h"
#include "engine/ui/Shadow.h"
#include "minigames/content/QnASortBubbleModel.h"
#include "minigames/frame/SortBubbleFeedbackPresenter.h"
#include "minigames/games/bubbles/BubbleAnswer.h"
#include "minigames/games/bubbles/BubbleAnswerSpawn.h"
#include "minigames/games/bubbles/BubbleQuestion.h"
#include "minigames/games/bubbles/SortingBubblePresenter.h"
#include "model/records/FeedbackModel.h"
#include "platform/Device.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>
#include <map>

using quiz_test::json;
using quiz_test::QuizGameWorld;

namespace {

// The three bucket names go to the top, middle and bottom by position. The indexes are not
// checked, so `buckets` must hold at least three names. A category is left empty by passing
// `json::array()` for its texts.
json Sort(const std::string& id, const std::vector<std::string>& buckets, json top, json middle, json bottom)
{
    return {{"ContentfulId", id},      {"Question", "Sort " + id},   {"Context", ""},
            {"TopBucket", buckets[0]}, {"MiddleBucket", buckets[1]}, {"BottomBucket", buckets[2]},
            {"TopResponse", top},      {"MiddleResponse", middle},   {"BottomResponse", bottom}};
}

// Two, three and one texts in the top, middle and bottom buckets.
json TwoThreeOne(const std::string& id = "s1")
{
    return Sort(id, {"Now", "Today", "Later"}, {"call back", "apologise"}, {"quote", "order", "invoice"},
                {"tidy up"});
}

// The home bucket of the texts the tests drop, as 0 for top, 1 for middle and 2 for bottom. "x"
// and "z" belong to the second question of the wrong-drop test. DropFirst looks texts up with
// at(), which throws for an unlisted one, so a new text that is to be dropped needs an entry here.
const std::map<std::string, int> kBucketOf{{"call back", 0}, {"apologise", 0}, {"quote", 1}, {"order", 1},
                                           {"invoice", 1},   {"tidy up", 2},   {"x", 0},     {"z", 2}};

class BubbleWorld : public QuizGameWorld {
public:
    explicit BubbleWorld(json questions) : QuizGameWorld("SortingBubles", "SortingBubles", questions) {}

    // Looked up afresh at each call rather than kept, so the pointer cannot outlive the scene it
    // came from. It is null when no presenter is found, which the helpers below do not check; call
    // them after Play() has succeeded.
    SortingBubblePresenter* Game() const { return engine::FindObjectOfType<SortingBubblePresenter>(true); }
    SortBubbleFeedbackPresenter* Result() const
    {
        return engine::FindObjectOfType<SortBubbleFeedbackPresenter>(true);
    }
    // Index 0 gives _bubbleA, 1 gives _bubbleB and any other number _bubbleC, so a wrong index
    // ends quietly on the third bucket. The numbering matches kBucketOf.
    BubbleQuestion* Bucket(int i) const
    {
        auto* game = Game();
        return (i == 0 ? game->_bubbleA : i == 1 ? game->_bubbleB : game->_bubbleC).Get();
    }
    // The bubbles waiting at the spawn points, A first.
    std::vector<BubbleAnswer*> Waiting() const
    {
        std::vector<BubbleAnswer*> out;
        auto* game = Game();
        // Waiting means being a child of a spawn point, so a bubble that has left its spawn point
        // is not counted, while one still floating in is. The fixed order A, B, C makes the front
        // of the list predictable for DropFirst.
        for (auto* spawn : {game->_spawnA.Get(), game->_spawnB.Get(), game->_spawnC.Get()})
            for (int i = 0; i < spawn->transform()->childCount(); ++i)
                if (auto* bubble =
                        spawn->transform()->GetChild(i)->gameObject()->GetComponent<BubbleAnswer>())
                    out.push_back(bubble);
        return out;
    }
    BubbleAnswer* Waiting(const std::string& text) const
    {
        for (auto* bubble : Waiting())
            if (bubble->TextContent() == text)
                return bubble;
        return nullptr;
    }
    // Drags the first waiting bubble onto its own bucket (or, wrong, onto the next one); its text.
    std::string DropFirst(bool right)
    {
        // An empty result means that nothing was waiting. The result of the drag itself is not
        // reported: a drag that the game ignores or refuses still returns the text, so tests must
        // look at GameScores() to learn whether the drop counted.
        auto waiting = Waiting();
        if (waiting.empty())
            return {};
        auto* bubble = waiting.front();
        const std::string text = bubble->TextContent();
        // A wrong drop goes one bucket further and wraps round: "call back" goes from 0 to 1, and
        // "tidy up" from 2 to (2 + 1) % 3 = 0. The result is never the text's own bucket.
        const int bucket = (kBucketOf.at(text) + (right ? 0 : 1)) % 3;
        ui().Drag(bubble->gameObject(), Bucket(bucket)->gameObject(), 4);
        return text;
    }
    // Flattens the result lines of one bucket into strings that are easy to compare. A right drop
    // reads "+Tidy up"; a wrong one starts with "-" and adds " / " and the text shown for the
    // user's selection. It reads entry 0 of the feedbacks, so it covers the first question even
    // after a second has been played, and at(0) throws when there is no feedback yet.
    std::vector<std::string> Lines(const std::string& category) const
    {
        std::vector<std::string> out;
        for (auto& [name, lines] : Result()->CategoryFeedbacks().at(0).categories)
            if (name == category)
                for (auto& line : lines.feedbacks)
                    out.push_back(
                        (line->selectionResult ? "+" : "-") + line->gameContent->Value().value_or("") +
                        (line->userSelection->Value() ? " / " + *line->userSelection->Value() : ""));
        return out;
    }
    // Takes the word from the device's localization, so the expectations do not depend on the
    // language in use. When no text is found, the key itself stands in.
    std::string Matches() const
    {
        auto found = platform::Device::Current()->localization().GetText("game_feedback_matches");
        return found ? *found : "game_feedback_matches";
    }
};

} // namespace

TEST(BubbleSorting, ThreeBubblesSpawnAtOnceOneMoreAfterEachOfTheFirstThreeDropsAndAllRightGives100)
{
    BubbleWorld world{json::array({TwoThreeOne()})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    // One raw point for each text: 2 in the top, 3 in the middle and 1 in the bottom bucket.
    EXPECT_EQ(game->MaxRawScore(), 6);
    ASSERT_EQ(world.Waiting().size(), 3u) << "one bubble per spawn point";
    EXPECT_EQ(world.Bucket(0)->gameObject()->name(), "Now") << "the console names the bucket by its category";
    EXPECT_EQ(world.Bucket(2)->TextContent(), "Later");

    // Floating bubbles cannot be picked up.
    EXPECT_EQ(world.Waiting()[0]->StateWord(), "floating");
    // This drop is made while the bubble still floats, so it must have no effect: no score, and
    // three bubbles still at their spawn points. The same helper scores once the 1.05 s below have
    // passed and the state word is empty.
    world.DropFirst(true);
    EXPECT_TRUE(game->GameScores().empty());
    EXPECT_EQ(world.Waiting().size(), 3u);
    world.driver->Advance(1.05);
    EXPECT_EQ(world.Waiting()[0]->StateWord(), "");

    std::vector<size_t> waiting;
    std::vector<std::string> dropped;
    for (int drop = 0; drop < 6; ++drop) {
        dropped.push_back(world.DropFirst(true));
        // Counted straight after the drop, before time moves on, so a replacement has to appear at
        // once to be included.
        waiting.push_back(world.Waiting().size());
        if (drop == 0) {
            EXPECT_EQ(game->Score(), 1);
            // Gives the bucket's colour change time to finish before the colour is compared. With
            // the 0.7 s further down this first pass also takes 1.05 s, the same pace as the other
            // drops.
            world.driver->Advance(0.35);
            auto* bucket = world.Bucket(kBucketOf.at(dropped[0]));
            EXPECT_EQ(bucket->_insideStroke->color(), bucket->_insideStrokeColor.GoodColor)
                << "the good look";
            EXPECT_EQ(world.Lines(bucket->TextContent()).size(), 1u);
            world.driver->Advance(0.7);
            continue;
        }
        // Long enough for two things: the bucket's half-second refusal after a drop, and the
        // floating in of a replacement, which could not be picked up earlier.
        world.driver->Advance(1.05);
    }
    // Six texts less the drops made, but at most three on show: after the first drop five are left
    // and three are shown, after the fourth two are left, and after the sixth none.
    EXPECT_EQ(waiting, (std::vector<size_t>{3, 3, 3, 2, 1, 0}));
    ASSERT_EQ(game->GameScores().size(), 6u);
    EXPECT_EQ(game->Score(), 6);
    EXPECT_TRUE(world.Showing(MinigameTags::GameScreenTag)) << "the end waits 0.5 s and one more second";
    // The last pass of the loop has already used 1.05 s of the 1.5 s wait, so this brings the
    // total to 1.55 s, just past the end.
    world.driver->Advance(0.5);
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Percent"), "100%");
    EXPECT_EQ(world.Lines("Now").size(), 2u);
    EXPECT_EQ(world.Lines("Later"), std::vector<std::string>{"+Tidy up"}) << "the first letter upper-cased";
    ASSERT_TRUE(world.Posted(6));
    // Every bubble is a record of its own worth 1 of 1, not a share of the question, so each one
    // reads 100 percent while all six carry the same question id.
    for (auto& score : world.Scores()) {
        EXPECT_EQ(score["RawScore"], 1);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        EXPECT_EQ(score["CompletedAsPercent"], 100);
        EXPECT_EQ(score["GameContentfulId"], "s1");
    }
}

TEST(BubbleSorting, AWrongDropIsRecordedWithTheRightCategoryAndAllWrongGivesZero)
{
    // The first question has six texts and the second two, "x" and "z", with nothing for its
    // middle bucket. Together they give the eight records expected at the end.
    BubbleWorld world{
        json::array({TwoThreeOne("w1"), Sort("w2", {"A", "B", "C"}, {"x"}, json::array(), {"z"})})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    world.driver->Advance(1.05);
    const std::string first = world.DropFirst(false);
    ASSERT_FALSE(first.empty());
    world.driver->Advance(0.05);
    ASSERT_EQ(game->GameScores().size(), 1u);
    EXPECT_EQ(game->GameScores()[0].RawScore, 0);
    EXPECT_EQ(game->Score(), 0);
    world.driver->Advance(0.3);
    // The same shift that DropFirst(false) makes, so this is the bucket the bubble landed on and
    // not the one it belongs to.
    auto* bucket = world.Bucket((kBucketOf.at(first) + 1) % 3);
    EXPECT_EQ(bucket->_insideStroke->color(), bucket->_insideStrokeColor.BadColor) << "the bad look";
    world.driver->Advance(1);
    // Starts at 1 because the first of the six drops is made above. The check on the returned text
    // proves that a bubble was waiting, not that the drop was taken; the line count below shows
    // that.
    for (int drop = 1; drop < 6; ++drop) {
        ASSERT_FALSE(world.DropFirst(false).empty());
        world.driver->Advance(1.05);
    }
    EXPECT_EQ(world.Lines("Now").size() + world.Lines("Today").size() + world.Lines("Later").size(), 6u);
    // With each text moved one bucket on, the one text that lands on "Now" is "tidy up", from
    // bucket 2 to 0. Its line must therefore be marked wrong and carry the matches word, followed
    // by a space and more text.
    const auto later = world.Lines("Now");
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later.back().substr(0, 1), "-");
    EXPECT_NE(later.back().find(" / " + world.Matches() + " "), std::string::npos) << later.back();

    // The second question: an empty category takes no part; its two texts finish it.
    ASSERT_EQ(game->QuestionIndex(), 1);
    EXPECT_EQ(game->Categories().size(), 2u);
    world.driver->Advance(1.05);
    world.DropFirst(false);
    world.driver->Advance(1.05);
    world.DropFirst(false);
    // Outlasts the 1.5 s between the last drop and the result screen.
    world.driver->Advance(1.6);
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Percent"), "0%");
    ASSERT_TRUE(world.Posted(8));
    for (auto& score : world.Scores())
        EXPECT_EQ(score["CompletedAsPercent"], 0);
    // These are still the lines of the first question. "call back" and "apologise" belong to "Now"
    // and were dropped on "Today", so a line here has to name "Now" as the right category.
    const auto lines = world.Lines("Today");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& line) {
                               return line.find(world.Matches() + " Now") != std::string::npos;
                           }),
              lines.end())
        << "a top text dropped on the middle bucket names the top category";
}

TEST(BubbleSorting, ABucketRefusesDropsForHalfASecondAndABubbleReleasedElsewhereGoesBack)
{
    BubbleWorld world{json::array({TwoThreeOne()})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    world.driver->Advance(1.05);

    // The grab look widens the shadow; a release outside every bucket brings the bubble back.
    auto* bubble = world.Waiting()[0];
    auto* shadow = bubble->_backgroundShadow.Get();
    EXPECT_FLOAT_EQ(shadow->effectDistance().x, 3);
    const auto start = world.ui().CenterOf(bubble->gameObject());
    // Press and moves without a release keep the bubble held, so the grab look can be checked in
    // mid-drag. The release further down is at the last point of the move, so letting go adds no
    // further movement.
    world.ui().Press(start);
    world.ui().Move(start + engine::Vector2{10, -200});
    world.ui().Move(start + engine::Vector2{20, -300});
    world.driver->Advance(0.35);
    EXPECT_FLOAT_EQ(shadow->effectDistance().x, 7);
    EXPECT_FLOAT_EQ(shadow->effectDistance().y, -7);
    EXPECT_EQ(bubble->_background->color(), bubble->_backgroundColor.DragColor);
    world.ui().Release(start + engine::Vector2{20, -300});
    world.driver->Advance(0.35);
    EXPECT_FLOAT_EQ(shadow->effectDistance().x, 3);
    // Waiting() counts children of the spawn points, so three shows that the released bubble is
    // back under one of them and not merely drawn there.
    EXPECT_EQ(world.Waiting().size(), 3u);
    EXPECT_TRUE(game->GameScores().empty());

    // Pausing changes nothing in play.
    ASSERT_TRUE(world.Tap("Exit"));
    ASSERT_TRUE(world.Tap("Resume"));

    // A drop greys the bubble and the bucket takes no other for 0.5 s.
    const std::string text = world.Waiting()[0]->TextContent();
    const int target = kBucketOf.at(text);
    engine::Ref<engine::GameObject> first{world.Waiting()[0]->gameObject()};
    world.DropFirst(true);
    ASSERT_EQ(game->GameScores().size(), 1u);
    // Half of the 0.5 s refusal: late enough for the grey colour to be reached, early enough for
    // the bubble to exist and the bucket to be closed.
    world.driver->Advance(0.25);
    EXPECT_EQ(first->GetComponent<BubbleAnswer>()->_background->color(),
              first->GetComponent<BubbleAnswer>()->_backgroundColor.DropColor);
    EXPECT_FALSE(world.Bucket(target)->List()->IsDropable());
    // Another bubble onto the same bucket bounces back.
    BubbleAnswer* other = nullptr;
    for (auto* candidate : world.Waiting())
        if (candidate->StateWord().empty())
            other = candidate;
    ASSERT_NE(other, nullptr);
    world.ui().Drag(other->gameObject(), world.Bucket(target)->gameObject(), 4);
    EXPECT_EQ(game->GameScores().size(), 1u) << "nothing scored during the refusal";
    EXPECT_EQ(other->gameObject()->parent()->GetComponent<BubbleAnswerSpawn>() != nullptr, true);
    // Together with the 0.25 s above this passes the 0.5 s mark, when the dropped bubble goes and
    // the bucket opens again.
    world.driver->Advance(0.3);
    EXPECT_FALSE(first) << "the dropped bubble is gone 0.5 s after the drop";
    EXPECT_TRUE(world.Bucket(target)->List()->IsDropable());
    world.driver->Advance(0.4);
    EXPECT_EQ(world.Bucket(target)->_outsideStroke->color(),
              world.Bucket(target)->_outsideStrokeColor.NormalColor)
        << "back to the normal look after the refusal";
}

TEST(BubbleSorting, QuestionsWithTwoBucketsOfOneNameOrNoTextsAreSkipped)
{
    BubbleWorld world{json::array({Sort("twice", {"Now", "Now", "Later"}, {"a"}, {"b"}, {"c"}),
                                   Sort("none", {"A", "B", "C"}, json::array(), json::array(), json::array()),
                                   TwoThreeOne("kept")})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    // The six texts of "kept" alone. The three texts of "twice" must not count, or a perfect play
    // could not reach 100 percent.
    EXPECT_EQ(game->MaxRawScore(), 6);
    ASSERT_NE(game->CurrentQuestion(), nullptr);
    EXPECT_EQ(game->CurrentQuestion()->contentfulId, "kept");
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning, "skipped the question twice"));
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning, "skipped the question none"));
}
