// Content that no game can play, loaded into each kind from its tile: the game skips what it
// cannot play and, with nothing left, ends at once with 0 %; its result screen leads back to Main
// with nothing posted and no exception on the way.
#include "engine/Debug.h"
#include "minigames/frame/ResponseButton.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// One kind paired with one fault. `rounds` defaults to null, so rows for kinds other than Matching
// can leave it out. `kind` and `name` together form the test name, and the pair must be unique.
struct FaultyCase {
    const char* name;
    const char* kind;
    const char* scene;
    json questions;
    json rounds{nullptr};
};

json Base(const std::string& id, bool correct = true)
{
    json question = {
        {"ContentfulId", id}, {"Question", "Question " + id}, {"Responses", {"Wrong a", "Wrong b"}}};
    // Without a right answer the key is missing altogether, rather than present with null or an
    // empty text.
    if (correct)
        question["CorrectResponse"] = Response("Right " + id);
    return question;
}

json Ranked(int items)
{
    json responses = json::array();
    for (int i = 1; i <= items; ++i)
        responses.push_back(Response("Item " + std::to_string(i), i));
    return json::array({{{"ContentfulId", "k"}, {"Question", "Order them"}, {"Responses", responses}}});
}

json Pairs(int pairs)
{
    // With 0 pairs the round itself still exists and has an empty list. That is a different fault
    // from the "Empty" row of Matching, where there is no round at all.
    json entries = json::array();
    for (int n = 1; n <= pairs; ++n)
        entries.push_back({{"ContentfulId", "m" + std::to_string(n)},
                           {"Question", "Benefit " + std::to_string(n)},
                           {"QuestionNumber", std::to_string(n)},
                           {"Response", Response("Feature " + std::to_string(n), n)}});
    return json::array({{{"roundId", "r1"}, {"questionsAnswers", entries}}});
}

json Choices(std::vector<std::string> right, std::vector<std::string> wrong)
{
    // The right answers are wrapped by Response while the wrong ones stay plain strings. An empty
    // `right` gives an empty array, not a missing key.
    json correct = json::array();
    for (auto& answer : right)
        correct.push_back(Response(answer));
    return json::array({{{"ContentfulId", "o"},
                         {"Question", "Which?"},
                         {"CorrectResponses", correct},
                         {"Responses", wrong}}});
}

std::vector<FaultyCase> Cases()
{
    const std::vector<std::pair<const char*, const char*>> kinds{
        {"MultipleChoiceText", "MultipleChoiceText"},
        {"MultipleChoiceImage", "MultipleChoiceImage"},
        {"MultipleChoiceB", "MultipleChoiceB"},
        {"Listening", "Listening"},
        {"SelectAll", "SelectAll"},
        {"RankingA", "RankingA"},
        {"RankingB", "RankingB"},
        {"SortingBubles", "SortingBubles"},
        {"FillInTheBlank", "FillInTheBlank"},
        {"SortingSwipe", "SortingSwipe"},
        {"Matching", "Matching"},
        {"Game2DRolePlay", "Game2DRolePlay"}};
    std::vector<FaultyCase> cases;
    // Every kind gets a row without content. Matching reads its content from the rounds, so it
    // gets an empty array there while the others get null. The comparison goes through std::string
    // because == on two const char* would compare addresses.
    for (auto [kind, scene] : kinds)
        cases.push_back(
            {"Empty", kind, scene, json::array(), kind == std::string("Matching") ? json::array() : json()});
    for (auto [kind, scene] :
         std::vector<std::pair<const char*, const char*>>{{"MultipleChoiceText", "MultipleChoiceText"},
                                                          {"MultipleChoiceB", "MultipleChoiceB"},
                                                          {"Listening", "Listening"},
                                                          {"Game2DRolePlay", "Game2DRolePlay"}})
        cases.push_back({"NoCorrectAnswer", kind, scene, json::array({Base("n", false)})});
    // The question has its text and both side labels, but neither a left nor a right response, so
    // there is nothing to swipe.
    cases.push_back(
        {"NoCards", "SortingSwipe", "SortingSwipe",
         json::array(
             {{{"ContentfulId", "w"}, {"Question", "Sort"}, {"InputLeft", "L"}, {"InputRight", "R"}}})});
    // Each bucket has a text, so the repeated name "Now" is the one fault. A drop on "Now" could
    // not be told apart by category.
    cases.push_back({"DuplicateBuckets", "SortingBubles", "SortingBubles",
                     json::array({{{"ContentfulId", "b"},
                                   {"Question", "Sort"},
                                   {"TopBucket", "Now"},
                                   {"MiddleBucket", "Now"},
                                   {"BottomBucket", "Later"},
                                   {"TopResponse", {"call"}},
                                   {"MiddleResponse", {"quote"}},
                                   {"BottomResponse", {"tidy"}}}})});
    // Two markers, {0} and {1}, but a single right answer, so the second blank could never be
    // filled correctly.
    cases.push_back({"MarkerMismatch", "FillInTheBlank", "FillInTheBlank",
                     json::array({{{"ContentfulId", "f"},
                                   {"Question", "Ask {0} and {1}."},
                                   {"CorrectResponses", json::array({Response("why")})},
                                   {"Responses", {"no"}}}})});
    // Boards of four pairs are played in the round-trip tests, so five is one too many and zero is
    // the lower extreme. The ranking rows below do the same around four items, with three and with
    // five.
    cases.push_back({"FivePairs", "Matching", "Matching", json::array(), Pairs(5)});
    cases.push_back({"NoPairs", "Matching", "Matching", json::array(), Pairs(0)});
    cases.push_back({"ThreeItems", "RankingA", "RankingA", Ranked(3)});
    cases.push_back({"FiveItems", "RankingB", "RankingB", Ranked(5)});
    // One right and two wrong answers make three options. The next row has two options, a number
    // that can be played, so there the missing right answer is the reason for the refusal.
    cases.push_back({"ThreeOptions", "SelectAll", "SelectAll", Choices({"Why?"}, {"Yes?", "Done?"})});
    cases.push_back({"NoRightOption", "SelectAll", "SelectAll", Choices({}, {"Yes?", "Done?"})});
    return cases;
}

// Prints the fault along with the kind, because several kinds appear in more than one row.
void PrintTo(const FaultyCase& c, std::ostream* os)
{
    *os << c.kind << " " << c.name;
}

class FaultyContent : public ::testing::TestWithParam<FaultyCase> {};

} // namespace

TEST_P(FaultyContent, EndsAtOnceWithZeroAndLeadsBackToMain)
{
    const FaultyCase& c = GetParam();
    QuizGameWorld world{c.kind, c.scene, c.questions, c.rounds};
    ASSERT_TRUE(world.Play());
    // Until the result comes, no tile shows the scene's template caption or takes a tap.
    for (auto* tile : engine::FindObjectsOfType<ResponseButton>(true))
        EXPECT_FALSE(tile->gameObject()->activeInHierarchy()) << tile->gameObject()->name();
    // Nothing is tapped before this point, so the game has to reach its result screen unaided,
    // within 3 s.
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 3))
        << "the game did not end by itself";
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Percent"), "0%");
    world.driver->Advance(0.5);
    ASSERT_TRUE(world.Tap("Continue"));
    EXPECT_TRUE(world.RunUntilScene("Main", 5));
    // A late post gets one more second to arrive after Main is shown; without it the check for no
    // scores could pass too early.
    world.driver->Advance(1);
    EXPECT_TRUE(world.Scores().empty());
    EXPECT_EQ(world.driver->log().Count(engine::LogType::Exception), 0u);
}

// Names are joined without a separator, such as MatchingFivePairs or SelectAllNoRightOption. The
// kind alone would not do, since it repeats and GoogleTest needs each name once.
INSTANTIATE_TEST_SUITE_P(EveryKind, FaultyContent, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FaultyCase>& param) {
                             return std::string(param.param.kind) + param.param.name;
                         });
