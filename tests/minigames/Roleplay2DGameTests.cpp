// The 2D role-play game played from its tile: rounds opened by illustrated steps, the round
// feedback by round, the result's round rows, the waits, the records and the percentages.
#include "engine/Random.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/games/roleplay2d/RolePlay2DEndGameFeedbackItem.h"
#include "minigames/games/roleplay2d/Roleplay2DFeedbackPresenter.h"
#include "minigames/games/roleplay2d/Roleplay2DGamePresenter.h"
#include "model/records/FeedbackModel.h"
#include "model/records/QnA2DRolePlayGame.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "tests/minigames/GameFrameSupport.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// A step; `context` "" leaves it out, `picture` false leaves out its picture.
json Step(const std::string& id, const std::string& context = {}, bool picture = true,
          json wrong = {"Wrong a", "Wrong b"})
{
    // The step's id goes into the banner file names, so the picture name on screen tells which
    // step is shown and whether its question or its response is up: "question-s1.png" turns into
    // "response-s1.png" once s1 is answered.
    json step = {{"ContentfulId", id},
                 {"Question", "Line " + id},
                 {"StepName", "Step " + id},
                 {"CorrectResponse", Response("Right " + id)},
                 {"Responses", std::move(wrong)},
                 {"QuestionBannerImageUrl", "//media.test/space/q" + id + "/h/question-" + id + ".png"},
                 {"ResponseBannerImageUrl", "//media.test/space/r" + id + "/h/response-" + id + ".png"}};
    // The picture depends on the context: with an empty `context` the `picture` flag has no
    // effect. A context with a picture opens a new round, while a context of text alone opens just
    // its overlay.
    if (!context.empty()) {
        step["Context"] = context;
        if (picture)
            step["ContextImageUrl"] = "//media.test/space/c" + id + "/h/context-" + id + ".png";
    }
    return step;
}

class Roleplay2DWorld : public QuizGameWorld {
public:
    explicit Roleplay2DWorld(json steps) : QuizGameWorld("Game2DRolePlay", "Game2DRolePlay", std::move(steps))
    {}

    Roleplay2DGamePresenter* Game() const { return engine::FindObjectOfType<Roleplay2DGamePresenter>(true); }
    Roleplay2DFeedbackPresenter* Feedback() const
    {
        return engine::FindObjectOfType<Roleplay2DFeedbackPresenter>(true);
    }
    // The overlay has one form with a picture and one without; either counts.
    bool ContextShowing()
    {
        return Active("Canvas/GameContext/IllustrateContext") ||
               Active("Canvas/GameContext/NonIllustrateContext");
    }
    bool Illustrated() { return Active("Canvas/GameContext/IllustrateContext"); }
    // Past the round screen and through the context overlay when one is up.
    void ToStep()
    {
        // Returns at once when no round screen is up, so it can be called before any step. The
        // limit of 3 leaves room for the round screen, which is gone 1.6 s after it shows.
        RunUntil([&] { return !Showing(MinigameTags::RoundInformTag); }, 3);
        if (ContextShowing())
            Tap("Go");
    }
    // Taps the right or a wrong answer once the tiles take touches.
    bool Answer(bool right) { return AnswerWith(Game(), right); }
    std::vector<std::string> RoundRows()
    {
        // Gives "Step s1 +" for a right line and "Step s2 -" for a wrong one. The sign comes from
        // the name of the row object, so renaming "GoodFeedback" would turn every sign to "-".
        std::vector<std::string> rows;
        for (auto& row : Feedback()->RoundRows())
            if (auto* item = row ? row->GetComponent<FeedbackItem>() : nullptr)
                rows.push_back(item->_gameContent->text() + (row->name() == "GoodFeedback" ? " +" : " -"));
        return rows;
    }
    // "round right wrong" of each result row, top to bottom.
    std::vector<std::string> ResultRows()
    {
        // The sibling index is kept beside the text because the order on screen is what counts,
        // not the order in the presenter's list. Pairs sort by their first part, so the rows come
        // out top to bottom.
        std::vector<std::pair<int, std::string>> rows;
        for (auto& row : Feedback()->ResultRows())
            if (auto* item = row ? row->GetComponent<RolePlay2DEndGameFeedbackItem>() : nullptr)
                rows.emplace_back(row->transform()->GetSiblingIndex(),
                                  item->_roundNumber->text() + " " + item->_numberCorrectAnswer->text() +
                                      " " + item->_numberIncorrectAnswer->text());
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& [at, text] : rows)
            out.push_back(text);
        return out;
    }
    // "{first label} {rounds} {second label}"; the labels' texts come from the app's table (the
    // console script sees them), so only the count is checked here.
    std::string RoundTitle() { return TextAt("Canvas/RoundFeedback/Title"); }
};

} // namespace

// s1 and s3 have illustrated contexts and open rounds 1 and 2; s2 and s4 carry on in the round
// before them. s2 is answered wrong, which gives one right and one wrong in round 1 and two right
// in round 2.
TEST(Roleplay2DGame, FourStepsPlayTwoRoundsEachWithItsScreenContextAndFeedback)
{
    // Seeded before the world is built, so that what the game draws from this generator repeats
    // from run to run.
    engine::Random::InitState(3);
    Roleplay2DWorld world{json::array({Step("s1", "Morning"), Step("s2"), Step("s3", "A call"), Step("s4")})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(world.Showing(MinigameTags::TimeOverPopupTag)) << "the game has no clock";
    ASSERT_TRUE(world.Showing(MinigameTags::RoundInformTag));
    EXPECT_EQ(world.TextAt("Canvas/GameRound/RoundNumber"), "1");
    world.driver->Advance(1.6);
    ASSERT_FALSE(world.Showing(MinigameTags::RoundInformTag));
    EXPECT_TRUE(world.ContextShowing()) << "step 1's context over it";
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Banner/PictureName"), "question-s1.png");
    ASSERT_TRUE(world.Tap("Go"));
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Round"), "1");
    ASSERT_EQ(game->CurrentAnswers().size(), 3u);

    ASSERT_TRUE(world.Answer(true));
    // The banner changes with the answer itself, while the move to the next step is still waiting.
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Banner/PictureName"), "response-s1.png");
    // The two advances bracket the wait of 3.2 s: after 3.1 s step 1 is still up, and after 3.25 s
    // step 2 has come.
    world.driver->Advance(3.1);
    EXPECT_EQ(game->QuestionIndex(), 0) << "the next step waits 3.2 s";
    world.driver->Advance(0.15);
    ASSERT_EQ(game->QuestionIndex(), 1);
    EXPECT_FALSE(world.ContextShowing());
    // A new step shows with its tiles locked, so that a tap meant for the step before can't answer
    // it.
    EXPECT_FALSE(game->_answerTiles.Button(0)->Interactable);
    world.driver->Advance(0.25);
    EXPECT_TRUE(game->_answerTiles.Button(0)->Interactable) << "touchable 0.2 s after the step shows";
    // Picks a wrong answer wherever the right one stands: the first answer, or the second if the
    // first is "Right s2".
    ASSERT_TRUE(world.Tap(game->CurrentAnswers()[0] == "Right s2" ? game->CurrentAnswers()[1]
                                                                  : game->CurrentAnswers()[0]));
    // 3.3 s passes the wait of 3.2 s that follows an answer.
    world.driver->Advance(3.3);
    ASSERT_TRUE(world.Showing(MinigameTags::RoundFeedbackTag)) << "round feedback after step 2";
    // The spaces around the number keep a longer one, such as 11, from matching.
    EXPECT_NE(world.RoundTitle().find(" 1 "), std::string::npos) << "the round count in the title";
    EXPECT_EQ(world.RoundRows(), (std::vector<std::string>{"Step s1 +", "Step s2 -"})) << "in push order";

    ASSERT_TRUE(world.Tap("Next round"));
    ASSERT_TRUE(world.Showing(MinigameTags::RoundInformTag));
    EXPECT_EQ(world.TextAt("Canvas/GameRound/RoundNumber"), "2");
    world.driver->Advance(1.6);
    EXPECT_TRUE(world.ContextShowing()) << "step 3's context";
    ASSERT_TRUE(world.Tap("Go"));
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Round"), "2");
    // No ToStep() is needed between s3 and s4, as s4 has no context; the 0.25 s wait inside
    // Answer() is enough for its tiles to unlock.
    ASSERT_TRUE(world.Answer(true));
    world.driver->Advance(3.3);
    ASSERT_TRUE(world.Answer(true));
    world.driver->Advance(3.3);
    ASSERT_TRUE(world.Showing(MinigameTags::RoundFeedbackTag)) << "round feedback after the last step";
    EXPECT_NE(world.RoundTitle().find(" 2 "), std::string::npos);
    // The rows of round 1 are gone, so this screen lists the current round and not the whole game.
    EXPECT_EQ(world.RoundRows(), (std::vector<std::string>{"Step s3 +", "Step s4 +"}));
    // The last answer does not end the game. The round feedback still stands in between, and its
    // "Next round" leads on to the result.
    EXPECT_FALSE(game->IsEnded());

    ASSERT_TRUE(world.Tap("Next round"));
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    auto& keys = world.Feedback()->GameFeedbacks();
    ASSERT_EQ(keys.size(), 2u);
    // The feedback is stored under keys that count from 0, while the rounds on screen count from
    // 1: key 0 holds the lines of round 1.
    EXPECT_EQ(keys.at(0).feedbacks.size(), 2u);
    EXPECT_EQ(keys.at(1).feedbacks.size(), 2u);
    EXPECT_EQ(world.ResultRows(), (std::vector<std::string>{"1 1 1", "2 2 0"}));
    EXPECT_EQ(world.Feedback()->_scorePercentage->text(), "75%");
    ASSERT_TRUE(world.Posted(4));
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 4u);
    for (size_t i = 0; i < scores.size(); ++i) {
        EXPECT_EQ(scores[i]["GameContentfulId"], "s" + std::to_string(i + 1));
        // Index 1 is s2, the step answered wrong. The 75 is the result of the whole game, 3 of 4,
        // and is the same on each record.
        EXPECT_EQ(scores[i]["RawScore"], i == 1 ? 0 : 1);
        EXPECT_EQ(scores[i]["CompletedAsPercent"], 75);
    }
}

// 2 of 3 is 66.67 percent. The screen and the analytics event cut it down to 66, while the score
// records round it to 67, so the two ways of calculating must not be merged into one.
TEST(Roleplay2DGame, TwoOfThreeShow66WhileTheRecordsCarry67AndTheEvent66)
{
    Roleplay2DWorld world{json::array({Step("a", "Start"), Step("b"), Step("c")})};
    // Set up before play starts, so that it is there to record the event of the result screen. It
    // is declared after the world because it needs the world's data folder, and so it is also
    // destroyed first.
    platform::AnalyticsSdk sdk{world.DataFolder() + "/analytics", "key"};
    ASSERT_TRUE(world.Play());
    // Just the first step has a context, so the three steps make one round and a single "Next
    // round" leads to the result.
    for (bool right : {true, false, true}) {
        world.ToStep();
        ASSERT_TRUE(world.Answer(right));
        world.driver->Advance(3.3);
    }
    ASSERT_TRUE(world.Tap("Next round"));
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    auto* feedback = world.Feedback();
    EXPECT_EQ(feedback->_scorePercentage->text(), "66%");
    EXPECT_TRUE(feedback->_resultFeedbackTryagain->gameObject()->activeSelf());
    EXPECT_EQ(feedback->GetScorePercent(), 66);
    nlohmann::json result;
    // Keeps the properties of the last matching event. If none was sent, `result` stays null and
    // the score check fails.
    for (auto& call : sdk.CallsOf("LogCustomEvent"))
        if (call["name"] == "mini_game_result_screen_viewed")
            result = call["properties"];
    EXPECT_EQ(result["score"], 66) << result.dump();
    ASSERT_TRUE(world.Posted(3));
    for (auto& score : world.Scores())
        EXPECT_EQ(score["CompletedAsPercent"], 67);
}

// 1 of 8 is 12.5 percent. The screen cuts it to 12, and the records round it to the even
// neighbour, which is 12 too; rounding halves up would give 13.
TEST(Roleplay2DGame, OneOfEightRecords12AndAFirstStepWithoutContextKeepsItsLines)
{
    // No step carries a picture: round 1 opens without a round screen; step 5's text-only
    // context opens its overlay and no round.
    json steps = json::array();
    for (int i = 1; i <= 8; ++i)
        steps.push_back(Step("e" + std::to_string(i), i == 5 ? "Just text" : "", false));
    Roleplay2DWorld world{steps};
    ASSERT_TRUE(world.Play());
    EXPECT_FALSE(world.Showing(MinigameTags::RoundInformTag));
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Round"), "1");
    for (int i = 1; i <= 8; ++i) {
        // Checked before ToStep(), which taps the overlay away.
        if (i == 5) {
            EXPECT_TRUE(world.Active("Canvas/GameContext/NonIllustrateContext")) << "the text-only overlay";
            EXPECT_FALSE(world.Illustrated());
        }
        world.ToStep();
        // Right on step 1 and wrong on the other seven, which the result row below shows as "1 1
        // 7".
        ASSERT_TRUE(world.Answer(i == 1));
        world.driver->Advance(3.3);
    }
    ASSERT_TRUE(world.Showing(MinigameTags::RoundFeedbackTag));
    EXPECT_NE(world.RoundTitle().find(" 1 "), std::string::npos) << "the round count in the title";
    // Step 5's context has no picture and so starts no second round. All eight lines stay
    // together, and the round feedback comes once, after the last step.
    EXPECT_EQ(world.RoundRows().size(), 8u) << "every line under key 0";
    ASSERT_TRUE(world.Tap("Next round"));
    EXPECT_EQ(world.ResultRows(), (std::vector<std::string>{"1 1 7"}));
    EXPECT_EQ(world.Feedback()->_scorePercentage->text(), "12%");
    ASSERT_TRUE(world.Posted(8));
    for (auto& score : world.Scores())
        EXPECT_EQ(score["CompletedAsPercent"], 12) << "12.5 rounds to the even 12";
}

TEST(Roleplay2DGame, ATapOnATileWithoutAnAnswerChangesNothingAndAGameWithoutStepsEndsAtOnce)
{
    {
        // One wrong answer and the right one fill two of the three tiles. The step has no context,
        // so it can be answered straight after "Go".
        Roleplay2DWorld world{json::array({Step("x", "", true, {"Only wrong"})})};
        ASSERT_TRUE(world.Play());
        auto* game = world.Game();
        ASSERT_EQ(game->CurrentAnswers().size(), 2u);
        EXPECT_FALSE(world.Active("Canvas/GamePlay/Answer3")) << "the unused tile is hidden";
        // Called directly because a hidden tile can't be tapped. Index 2 lies past the two
        // answers, so it must leave both the banner and the scores alone.
        game->ChooseAnswer(2);
        EXPECT_EQ(world.TextAt("Canvas/GamePlay/Banner/PictureName"), "question-x.png") << "the banner stays";
        EXPECT_TRUE(game->GameScores().empty());
        ASSERT_TRUE(world.Answer(true));
        // The tile still takes this tap after the answer, and the direct call below tries another
        // way in; the score count stays at one after both.
        ASSERT_TRUE(world.Tap("Right x"));
        game->ChooseAnswer(0);
        EXPECT_EQ(game->GameScores().size(), 1u) << "a step is answered once";
    }
    // The block above has closed, so the first world is destroyed before this one is built and the
    // two do not share the scene.
    Roleplay2DWorld world{json::array()};
    ASSERT_TRUE(world.Play());
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    auto* feedback = world.Feedback();
    // 0 of 0 has to read as 0% with the try-again banner, without a division by zero.
    EXPECT_EQ(feedback->_scorePercentage->text(), "0%");
    EXPECT_TRUE(feedback->_resultFeedbackTryagain->gameObject()->activeSelf());
    EXPECT_TRUE(world.ResultRows().empty());
    // Gives a late record time to appear before the check that none was posted.
    world.driver->Advance(1);
    EXPECT_TRUE(world.Scores().empty());
}

TEST(Roleplay2DResult, BannersTakeTheTruncatedPercentageAndALineObjectIsStoredOnce)
{
    GameSceneBuilder::Options options;
    // Makes the builder attach the role-play presenter in the feedback's place, which is what the
    // static_cast below relies on.
    options.feedbackPresenter = &Roleplay2DFeedbackPresenter::AddTo;
    frame_test::FrameWorld world{options};
    auto* feedback = static_cast<Roleplay2DFeedbackPresenter*>(world.built.feedback);
    // Ties a score to its text and to the one banner it must show. The banner is a pointer to
    // member, so the same case can be compared with each of the presenter's four banner fields.
    struct Case {
        int score, max;
        const char* text;
        engine::Ref<engine::Text> Roleplay2DFeedbackPresenter::*banner;
    };
    // 85 belongs to the great-job banner and 80 to the good-job one. 2 of 3 is cut to 66, and 0 of
    // 0 is the empty game.
    const Case cases[] = {{9, 10, "90%", &Roleplay2DFeedbackPresenter::_resultFeedbackAwesome},
                          {17, 20, "85%", &Roleplay2DFeedbackPresenter::_resultFeedbackGreatJob},
                          {4, 5, "80%", &Roleplay2DFeedbackPresenter::_resultFeedbackGoodjob},
                          {2, 3, "66%", &Roleplay2DFeedbackPresenter::_resultFeedbackTryagain},
                          {0, 0, "0%", &Roleplay2DFeedbackPresenter::_resultFeedbackTryagain}};
    for (const auto& c : cases) {
        feedback->GameScore(c.score, c.max);
        EXPECT_EQ(feedback->_scorePercentage->text(), c.text);
        // The same presenter goes through all the cases, so this also shows that the banner of the
        // case before is switched off again.
        for (auto banner : {&Roleplay2DFeedbackPresenter::_resultFeedbackAwesome,
                            &Roleplay2DFeedbackPresenter::_resultFeedbackGreatJob,
                            &Roleplay2DFeedbackPresenter::_resultFeedbackGoodjob,
                            &Roleplay2DFeedbackPresenter::_resultFeedbackTryagain})
            EXPECT_EQ((feedback->*banner)->gameObject()->activeSelf(), banner == c.banner) << c.text;
    }

    // Duplicates are told by object and not by content: of the three lines pushed, the repeated
    // pointer is dropped and the equal copy is kept, which leaves two.
    auto line = std::make_shared<FeedbackModel>(true, "Step", "Hi", std::nullopt);
    feedback->PushFeedbackRecord(0, line);
    feedback->PushFeedbackRecord(0, line);
    feedback->PushFeedbackRecord(0, std::make_shared<FeedbackModel>(true, "Step", "Hi", std::nullopt));
    EXPECT_EQ(feedback->GameFeedbacks().at(0).feedbacks.size(), 2u)
        << "the same object once, an equal other line kept";
}
