// The photo multiple-choice game played from its tile: the option layout, hidden tiles, the
// result lines, the waits and the records.
#include "engine/Random.h"
#include "minigames/content/QnAMultipleChoiceImageModel.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/games/photo/MultipleChoicePhotoPresenter.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>
#include <set>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// The correct response is kept apart from the wrong ones, so a question shows one option more than
// the wrong list holds: three wrong responses fill the four tiles.
json PhotoQuestion(const std::string& id, const std::string& question, json correct, json wrong)
{
    return {{"ContentfulId", id},
            {"Question", question},
            {"CorrectResponse", std::move(correct)},
            {"Responses", std::move(wrong)}};
}

// No rounds are passed, so the tile's own "rounds" entry is left as the season has it.
class PhotoWorld : public QuizGameWorld {
public:
    explicit PhotoWorld(json questions)
        : QuizGameWorld("MultipleChoiceImage", "MultipleChoiceImage", questions)
    {}

    MultipleChoicePhotoPresenter* Game() const
    {
        return engine::FindObjectOfType<MultipleChoicePhotoPresenter>(true);
    }
    // Hidden tiles are left out, so the size of the result is the number of options shown, in tile
    // order from Photo1 to Photo4.
    std::vector<std::string> Captions()
    {
        std::vector<std::string> out;
        for (int i = 1; i <= 4; ++i) {
            const std::string tile = "Canvas/GamePlay/Photo" + std::to_string(i);
            if (Active(tile))
                out.push_back(TextAt(tile + "/Text"));
        }
        return out;
    }
    // Taps the correct caption or another one; the tiles take touches at once.
    bool Answer(bool right)
    {
        auto* game = Game();
        if (!game || !game->CurrentQuestion())
            return false;
        const std::string correct = game->CurrentQuestion()->correctResponse->answer->Value();
        std::string pick = correct;
        // The loop does not stop at the first hit, so the last shown option that differs from the
        // correct one is picked. The tap goes by caption, which means the captions of a question
        // must differ.
        if (!right)
            for (auto& option : game->Shown())
                if (option->answer->Value() != correct)
                    pick = option->answer->Value();
        return Tap(pick);
    }
};

// The numbers of p1 run against the content order: Top 1, Eye level 2, Back room 3, Floor 4. The
// options of p2 and p3 all carry 0, and p3 has one option fewer than there are tiles.
json ThreeQuestions()
{
    return json::array(
        {PhotoQuestion("p1", "Which shelf?", Response("Eye level", 2, "people see it first"),
                       {Response("Floor", 4), Response("Top", 1), Response("Back room", 3)}),
         PhotoQuestion("p2", "Which sign?", Response("Clear price", 0, "it answers the first question"),
                       {Response("Tiny print", 0), Response("No sign", 0), Response("Handwritten", 0)}),
         PhotoQuestion("p3", "Which greeting?", Response("Hello there", 0, "warm"),
                       {Response("Go away", 0), Response("Nothing", 0)})});
}

} // namespace

TEST(PhotoGameLayout, ShufflesOnlyWhenTheFirstTwoPositionNumbersAgree)
{
    // The pair 2, 2 is enough to shuffle even though 1 and 3 follow. A list with fewer than two
    // options has nothing to compare and is not shuffled.
    struct Case {
        std::vector<int> numbers;
        bool shuffled;
    } cases[] = {{{0, 0, 0, 0}, true}, {{2, 2, 1, 3}, true}, {{3, 1, 2, 4}, false},
                 {{1, 2}, false},      {{5}, false},         {{}, false}};
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ResponseReactiveProperty>> options;
        for (int n : c.numbers) {
            ResponseData data;
            // The number is the one field filled in, as the options are told apart by nothing else
            // here.
            data.QuestionNumber = n;
            options.push_back(std::make_shared<ResponseReactiveProperty>(data));
        }
        EXPECT_EQ(MultipleChoicePhotoPresenter::IsShuffleResponses(options), c.shuffled) << c.numbers.size();
    }
}

TEST(PhotoGame, PlaysInPositionOrderHidesUnusedTilesAndEndsAt67WithTheResultLines)
{
    engine::Random::InitState(3);
    PhotoWorld world{ThreeQuestions()};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(world.Captions(), (std::vector<std::string>{"Top", "Eye level", "Back room", "Floor"}))
        << "the position numbers order the tiles, whatever the content order";
    ASSERT_TRUE(world.Answer(true));
    // The tap has already run one frame, so 0.45 s stays just under the half second and the next
    // 0.1 s goes past it.
    world.driver->Advance(0.45);
    EXPECT_EQ(game->QuestionIndex(), 0) << "the next question waits half a second";
    world.driver->Advance(0.1);
    ASSERT_EQ(game->QuestionIndex(), 1);
    {
        auto shown = world.Captions();
        // These options all carry position 0 and are shuffled, so the captions are compared
        // without regard to order.
        std::multiset<std::string> captions(shown.begin(), shown.end());
        EXPECT_EQ(captions,
                  (std::multiset<std::string>{"Clear price", "Tiny print", "No sign", "Handwritten"}));
    }
    ASSERT_TRUE(world.Answer(false));
    world.driver->Advance(0.6);
    ASSERT_EQ(game->QuestionIndex(), 2);
    EXPECT_EQ(world.Captions().size(), 3u);
    EXPECT_FALSE(world.Active("Canvas/GamePlay/Photo4")) << "a three-option question hides the fourth tile";
    ASSERT_TRUE(world.Answer(true));
    // The half-second wait and the 0.75 s end wait add up to 1.25 s. At 1.2 s the result must
    // still be hidden, and the further 0.1 s passes the mark.
    world.driver->Advance(0.5 + 0.7);
    EXPECT_FALSE(world.Showing(MinigameTags::GameFeedbackTag)) << "the end waits 0.75 s after the last step";
    world.driver->Advance(0.1);
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 2));

    auto* feedback = engine::FindObjectOfType<FeedbackPresenter>();
    ASSERT_NE(feedback, nullptr);
    // Two right out of three is 66.7%, shown rounded.
    EXPECT_EQ(feedback->_scorePercentage->text(), "67%");
    std::vector<std::string> questions;
    std::string wrongLine;
    std::string wrongChoice;
    for (auto* item : engine::FindObjectsOfType<FeedbackItem>()) {
        questions.push_back(item->_gameContent->text());
        // Right answers have no correct-answer text in their item, so the null check picks out the
        // one wrong line. The choice made there depends on the shuffle, so the test checks only
        // that it is not the right one.
        if (item->_correctAnswer) {
            wrongLine = item->_correctAnswer->text();
            wrongChoice = item->_userSelection->text();
        }
    }
    EXPECT_NE(std::find(questions.begin(), questions.end(), "WHICH SIGN?"), questions.end())
        << "the result lists the questions in upper case";
    EXPECT_NE(wrongChoice, "Clear price");
    // The answer and its explanation are joined by a plain space here, without the "because" of
    // the matching game.
    EXPECT_NE(wrongLine.find("Clear price it answers the first question"), std::string::npos) << wrongLine;

    ASSERT_TRUE(world.Posted(3));
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 3u);
    std::vector<std::string> ids;
    int raw = 0;
    // The percentage is the game's and repeats on each record, while the raw scores are the
    // questions' own: 1, 0 and 1 add up to 2.
    for (auto& score : scores) {
        EXPECT_EQ(score["GameID"], 1001);
        EXPECT_EQ(score["CompletedAsPercent"], 67);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        ids.push_back(score["GameContentfulId"]);
        raw += score["RawScore"].get<int>();
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(raw, 2);
}

TEST(PhotoGame, EqualPositionNumbersAreShuffledAnewEachPlay)
{
    json questions = json::array({PhotoQuestion("p", "Pick", Response("A", 0),
                                                {Response("B", 0), Response("C", 0), Response("D", 0)})});
    std::set<std::vector<std::string>> orders;
    // Two seeds may deal the same one of the 24 possible orders, so up to four are tried and the
    // loop ends once two orders differ. The set drops repeats, so its size counts distinct orders.
    for (int seed = 1; seed <= 4 && orders.size() < 2; ++seed) {
        // The seed has to be set before the world exists, because the options are dealt during
        // Play.
        engine::Random::InitState(seed * 17);
        PhotoWorld world{questions};
        ASSERT_TRUE(world.Play());
        orders.insert(world.Captions());
    }
    EXPECT_GE(orders.size(), 2u);
}
