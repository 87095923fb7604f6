// One game of every quiz kind played from its tile through the real session to "Main": a small
// answer for each kind's play screen, then the result screen's Continue. The backend refuses the
// post, so the play's records stay in the core model's queue, where the test reads them.
#include "engine/Application.h"
#include "engine/Debug.h"
#include "minigames/games/bubbles/BubbleAnswer.h"
#include "minigames/games/bubbles/BubbleQuestion.h"
#include "minigames/games/bubbles/SortingBubblePresenter.h"
#include "minigames/games/fillblank/BlankFillBoxView.h"
#include "minigames/games/fillblank/FillBlankPresenter.h"
#include "minigames/games/fillblank/FillInTheBlankAnswerView.h"
#include "minigames/games/matching/BenefitMatch.h"
#include "minigames/games/matching/FeatureMatch.h"
#include "minigames/games/matching/MatchingPresenter.h"
#include "minigames/games/ranking/RankingBPresenter.h"
#include "minigames/games/ranking/RankingItem.h"
#include "model/CoreGameModel.h"
#include "services/session/PersistentService.h"
#include "tests/minigames/QuizGameWorld.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// Shared by the injected fault and by the reading of the requests. The two must name the same
// path, or the test would look for posts that were never refused.
constexpr const char* kScoresPath = "/UserScores/NewScoresBaseContentful";

// One row of the table the test runs over. `questions` holds the content for all kinds but
// Matching, which leaves it empty and fills `rounds`; the others pass null there. `records` has to
// be written in sorted order, because the test sorts the queue before comparing, and an id is
// repeated when a question gives several records.
struct KindCase {
    const char* kind;
    json questions;
    json rounds;
    // Answers what the play screen shows until the game ends; false when something to touch is missing.
    std::function<bool(QuizGameWorld&)> answer;
    std::vector<std::string> records; // the ContentfulId of each record, sorted
};

// The default for `wrong` becomes a JSON array of two strings. Callers add the fields their kind
// needs on top, as the listening and role-play cases do.
json Choice(const std::string& id, json wrong = {"Wrong a", "Wrong b"})
{
    return {{"ContentfulId", id},
            {"Question", "Question " + id},
            {"CorrectResponse", Response("Right " + id)},
            {"Responses", std::move(wrong)}};
}

json Ranked(const std::string& id)
{
    json items = json::array();
    // Items are numbered from 1, and the number goes into the response as well as into its text,
    // so "Item 3" carries 3.
    for (int i = 1; i <= 4; ++i)
        items.push_back(Response("Item " + std::to_string(i), i));
    return {{"ContentfulId", id}, {"Question", "Order them"}, {"Responses", items}};
}

// Taps the right answer once the tiles take touches, then lets the game move on.
std::function<bool(QuizGameWorld&)> TapRight(const std::string& id, double after = 1)
{
    // Captures the id and the delay by value, since the function is stored in the table and runs
    // long after this call has returned. Time moves on even when the tap fails; the result still
    // tells.
    return [id, after](QuizGameWorld& world) {
        world.driver->Advance(0.25);
        const bool tapped = world.Tap("Right " + id);
        world.driver->Advance(after);
        return tapped;
    };
}

bool NextRound(QuizGameWorld& world)
{
    // Waits up to 10 s for the round's feedback. The tap is tried only if that screen came, so a
    // round that never ends gives false and no stray tap.
    return world.RunUntil([&] { return world.Showing(MinigameTags::RoundFeedbackTag); }, 10) &&
           world.Tap("Next round");
}

bool SubmitRanking(QuizGameWorld& world)
{
    // Submits the order as it was dealt. The test asks for a record, not for a good score, so
    // nothing has to be moved first.
    return world.Tap("Submit");
}

bool FillRankingBoxes(QuizGameWorld& world)
{
    auto* game = engine::FindObjectOfType<RankingBPresenter>(true);
    // Equal counts make the shared index below valid for both lists.
    if (!game || game->Boxes().size() != game->_rankingItems.size())
        return false;
    // Item i goes into box i, whether or not that is its right place. There is no tap on Submit
    // here: filling the last box has to end the game by itself.
    for (size_t i = 0; i < game->_rankingItems.size(); ++i)
        if (!game->_rankingItems[i] ||
            !world.ui().Drag(game->_rankingItems[i]->gameObject(), game->Boxes()[i]->gameObject(), 4))
            return false;
    world.driver->Steps(3);
    return true;
}

// Every bubble, once it has floated in, onto the top bucket.
bool DropBubbles(QuizGameWorld& world)
{
    auto* game = engine::FindObjectOfType<SortingBubblePresenter>(true);
    if (!game)
        return false;
    // A bubble cannot be picked up while it floats in, so the first drag has to wait.
    world.driver->Advance(1.05);
    for (int drop = 0; drop < 3; ++drop) {
        BubbleAnswer* waiting = nullptr;
        // Keeps the first bubble that is both active and has an empty state word, which leaves out
        // those that are still floating. The search is repeated for each drop because the set of
        // bubbles changes with it.
        for (auto* bubble : engine::FindObjectsOfType<BubbleAnswer>())
            if (!waiting && bubble->gameObject()->activeInHierarchy() && bubble->StateWord().empty())
                waiting = bubble;
        // All three go onto the same bucket, so "call" is right and "quote" and "tidy" are wrong.
        // Each still makes a record, hence three times "b" in the table.
        if (!waiting || !world.ui().Drag(waiting->gameObject(), game->_bubbleA->gameObject(), 4))
            return false;
        // The drops share one bucket, which refuses others for half a second after each. Without
        // this pause the second drag would bounce back and its record would be missing.
        world.driver->Advance(1.05);
    }
    return true;
}

bool FillTheBlank(QuizGameWorld& world)
{
    auto* game = engine::FindObjectOfType<FillBlankPresenter>(true);
    FillInTheBlankAnswerView* chip = nullptr;
    // The chip is found by its text and not by its place, so the order in which the answers are
    // laid out does not matter.
    for (auto* view : engine::FindObjectsOfType<FillInTheBlankAnswerView>())
        if (view->Text() == "right")
            chip = view;
    // The order of the checks matters: the pointers and the list are tested before the drag uses
    // them. The question has the single marker {0}, so filling the first blank is enough.
    if (!game || !chip || game->Blanks().empty() ||
        !world.ui().Drag(chip->gameObject(), game->Blanks()[0]->gameObject()))
        return false;
    world.driver->Steps(3);
    return world.Tap("Submit");
}

bool SwipeBoth(QuizGameWorld& world)
{
    // The cast comes before the division, so an odd size keeps its half: 1125 gives 562.5 and not
    // 562.
    const engine::Vector2 centre{static_cast<float>(engine::Screen::width()) / 2,
                                 static_cast<float>(engine::Screen::height()) / 2};
    // Two passes for the two cards, "Battery" and "All day". Both are swiped left, 150 and then
    // 300 units from the centre, although "All day" is listed under the right side; a wrong swipe
    // is recorded too.
    for (int card = 0; card < 2; ++card) {
        world.ui().Press(centre);
        world.ui().Move(centre + engine::Vector2{-150, 0});
        world.ui().Release(centre + engine::Vector2{-300, 0});
        world.driver->Advance(0.5);
    }
    return NextRound(world);
}

// Each benefit still on the board linked to the first feature still there.
bool LinkAll(QuizGameWorld& world)
{
    auto* game = engine::FindObjectOfType<MatchingPresenter>(true);
    if (!game)
        return false;
    // One pass for each of the four pairs. The loop relies on WasDone being set on both cards of a
    // link; otherwise the next pass would choose the same cards again.
    for (int link = 0; link < 4; ++link) {
        BenefitMatch* benefit = nullptr;
        // Benefit(i) may give null, so the card is tested before its flag is read. The two cards
        // chosen need not belong together, since a link counts as answered either way.
        for (int i = 0; i < 4 && !benefit; ++i)
            if (auto* card = game->Benefit(i); card && !card->WasDone)
                benefit = card;
        FeatureMatch* feature = nullptr;
        for (auto* card : engine::FindObjectsOfType<FeatureMatch>())
            if (!feature && !card->WasDone && card->gameObject()->activeInHierarchy())
                feature = card;
        if (!benefit || !feature || !world.ui().Tap(benefit->gameObject()))
            return false;
        world.driver->Step();
        if (!world.ui().Tap(feature->gameObject()))
            return false;
        // Lets the link finish before the next pass reads the WasDone flags.
        world.driver->Advance(0.6);
    }
    return true;
}

std::vector<KindCase> Cases()
{
    json photo = {{"ContentfulId", "p"},
                  {"Question", "Which shelf?"},
                  {"CorrectResponse", Response("Right p")},
                  {"Responses", {Response("Wrong a"), Response("Wrong b")}}};
    json listening = Choice("l");
    listening["ShortQuestion"] = "Said";
    json selectAll = {{"ContentfulId", "a"},
                      {"Question", "Which are open?"},
                      {"CorrectResponses", {Response("Why?")}},
                      {"Responses", {"Yes?"}}};
    json bubbles = {{"ContentfulId", "b"},     {"Question", "Sort"},          {"Context", ""},
                    {"TopBucket", "Now"},      {"MiddleBucket", "Today"},     {"BottomBucket", "Later"},
                    {"TopResponse", {"call"}}, {"MiddleResponse", {"quote"}}, {"BottomResponse", {"tidy"}}};
    json blank = {{"ContentfulId", "f"},
                  {"Question", "The {0} one."},
                  {"CorrectResponses", {Response("right")}},
                  {"Responses", {"wrong"}},
                  {"ShortContext", "Short"}};
    json swipe = {{"ContentfulId", "w"},
                  {"Question", "Feature or benefit?"},
                  {"InputLeft", "Feature"},
                  {"InputRight", "Benefit"},
                  {"LeftResponse", {Response("Battery")}},
                  {"RightResponse", {Response("All day")}}};
    // Four pairs, m1 to m4. The number n stands in QuestionNumber as text and in the response as a
    // number, so benefit and feature of a pair carry the same one.
    json pairs = json::array();
    for (int n = 1; n <= 4; ++n)
        pairs.push_back({{"ContentfulId", "m" + std::to_string(n)},
                         {"Question", "Benefit " + std::to_string(n)},
                         {"QuestionNumber", std::to_string(n)},
                         {"Response", Response("Feature " + std::to_string(n), n)}});
    json step = Choice("s");
    step["StepName"] = "Step s";
    step["QuestionBannerImageUrl"] = "";
    step["ResponseBannerImageUrl"] = "";

    // The number of ids shows how a kind records: one for a question in most rows, but one for
    // each bubble, swiped card or linked pair. The longer delays given to TapRight belong to kinds
    // that need more time after the tap. To add a kind, give it content, an answer function and
    // its sorted ids.
    return {
        {"MultipleChoiceText", json::array({Choice("t")}), nullptr, TapRight("t"), {"t"}},
        {"MultipleChoiceImage", json::array({photo}), nullptr, TapRight("p"), {"p"}},
        {"MultipleChoiceB",
         json::array({Choice("c", {"Two", "Three", "Four"})}),
         nullptr,
         TapRight("c", 2),
         {"c"}},
        {"Listening", json::array({listening}), nullptr, TapRight("l"), {"l"}},
        {"SelectAll",
         json::array({selectAll}),
         nullptr,
         [](QuizGameWorld& world) { return world.Tap("Go") && world.Tap("Why?") && world.Tap("Submit"); },
         {"a"}},
        {"RankingA", json::array({Ranked("k")}), nullptr, SubmitRanking, {"k"}},
        {"RankingB", json::array({Ranked("r")}), nullptr, FillRankingBoxes, {"r"}},
        {"SortingBubles", json::array({bubbles}), nullptr, DropBubbles, {"b", "b", "b"}},
        {"FillInTheBlank", json::array({blank}), nullptr, FillTheBlank, {"f"}},
        {"SortingSwipe", json::array({swipe}), nullptr, SwipeBoth, {"w", "w"}},
        {"Matching",
         json::array(),
         json::array({{{"roundId", "r1"}, {"questionsAnswers", pairs}}}),
         LinkAll,
         {"m1", "m2", "m3", "m4"}},
        {"Game2DRolePlay",
         json::array({step}),
         nullptr,
         [](QuizGameWorld& world) { return TapRight("s", 3.3)(world) && NextRound(world); },
         {"s"}},
    };
}

// GoogleTest finds this through the namespace of KindCase and prints the kind in failure messages
// instead of the raw bytes of the struct. It has to stay in that namespace.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.kind;
}

class EveryKind : public ::testing::TestWithParam<KindCase> {};

} // namespace

TEST_P(EveryKind, PlaysFromItsTileToMainWithThePlaysRecordsQueued)
{
    const KindCase& c = GetParam();
    QuizGameWorld world{c.kind, c.kind, c.questions, c.rounds};
    // Set before the play begins, so that the first post is already refused with 503 and the
    // records have to stay in the queue.
    world.server.InjectFault("POST", kScoresPath, devserver::Fault{.status = 503});
    ASSERT_TRUE(world.Play());
    ASSERT_TRUE(c.answer(world)) << "the play screen did not take the answer";
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 10))
        << "the game did not end after its last answer";
    world.driver->Advance(0.5);
    ASSERT_TRUE(world.Tap("Continue"));
    ASSERT_TRUE(world.RunUntilScene("Main", 30));

    const auto& core = PersistentService::Instance()->GetCoreGameModel();
    // Waits for both signs, a request sent and a queue that is not empty, since either one alone
    // could be seen before the other has happened.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return world.server.Requests("POST", kScoresPath).size() >= 1 &&
                   !core->WaitingToPostScores().empty();
        },
        20))
        << "the records were neither posted nor kept";
    world.Settle();
    std::vector<std::string> queued;
    for (const auto& score : core->WaitingToPostScores()) {
        // The game and session ids have to survive the whole way from the tile to the queue, and
        // all records of a play share one completion time, so they can be told apart from those of
        // another play.
        EXPECT_EQ(score.GameID, 1001);
        EXPECT_EQ(score.TrainingSessionId, 100);
        EXPECT_EQ(score.GameCompletedTime, core->WaitingToPostScores()[0].GameCompletedTime) << "one play";
        queued.push_back(score.GameContentfulId.value_or(""));
    }
    // Boards dealt in a shuffled order record in the order they were answered.
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, c.records);
    // back() is the latest post, and the wait above has made sure that there is one. Its body is
    // an array with one entry for each record.
    auto posted = json::parse(world.server.Requests("POST", kScoresPath).back().body);
    EXPECT_EQ(posted.size(), c.records.size()) << "the refused post carried the same records";
    EXPECT_EQ(world.driver->log().Count(engine::LogType::Exception), 0u);
}

// The kind becomes part of the test name. GoogleTest accepts letters, digits and underscores there
// and wants each name once, so two rows of the same kind would clash.
INSTANTIATE_TEST_SUITE_P(QuizKinds, EveryKind, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KindCase>& param) {
                             return std::string(param.param.kind);
                         });
