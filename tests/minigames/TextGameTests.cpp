// The text multiple-choice game played from its tile through the real session and the local
// backend: answers, records, the result screen, the clock and the content rules.
#include "engine/Random.h"
#include "minigames/MiniGamePresenterV2.h"
#include "minigames/MinigameTags.h"
#include "minigames/content/QnAMultipleChoiceModel.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/multiplechoice/MultipleChoicePresenter.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "tests/training/TrainingWorld.h"

#include <gtest/gtest.h>
#include <set>

using training_test::json;
using training_test::TrainingWorld;

namespace {

// The wrong answers are passed as a braced list, which the JSON library turns into an array of
// strings even when it holds a single one, as in {"No"}.
json Question(const std::string& id, const std::string& question, const std::string& correct, json wrong)
{
    return {{"ContentfulId", id},
            {"Question", question},
            {"CorrectResponse", {{"Answer", correct}, {"Feedback", "because"}}},
            {"Responses", std::move(wrong)}};
}

// Season One's quiz (game 1001, session 100) with the given questions.
class TextGameWorld : public TrainingWorld {
public:
    explicit TextGameWorld(json questions)
        : TrainingWorld(true, false, [questions](json& season) {
              // Patches the season's JSON in place and leaves the other games alone. The id is a
              // string here, while the score records carry it as the number 1001.
              for (auto& game : season["elx"]["value"]["games"])
                  if (game["databaseId"] == "1001") {
                      game["questionsAnswers"] = questions;
                      game["objective"] = {"Open well"};
                      game["howToPlay"] = {"Read", "Tap", "Learn"};
                      // These values come back later in the tests: the category as the upper-case
                      // label SELLING, and sk-7 as the skill id on every score record.
                      game["skill"] = {{"databaseId", 7},
                                       {"contentfulId", "sk-7"},
                                       {"category", "Selling"},
                                       {"backgroundColor", "#FF8800"},
                                       {"iconVisitedColor", "#223344"}};
                  }
          })
    {}

    // From the episode's tile to the game's objective screen.
    bool OpenGame()
    {
        platform::PlayerPrefs::SetInt("RecentEpisode", 0);
        auto* training = RunToTraining();
        if (!training)
            return false;
        auto tiles = training->CurrentOptionalGames();
        // Insisting on exactly one tile makes tiles[0] valid and makes sure that the game opened
        // is the patched one. Each failing stage returns false, so a test stops at its
        // ASSERT_TRUE.
        if (tiles.size() != 1 || !ui().Tap(tiles[0]->_minigameButton->gameObject()))
            return false;
        if (!RunUntilScene("MultipleChoiceText", 5))
            return false;
        Settle(5);
        WaitUntilTappable();
        return Showing(MinigameTags::GameObjectiveTag);
    }
    engine::testing::UiDriver& ui()
    {
        // The UI driver is bound to one test driver. When the world has replaced its driver, the
        // addresses differ and a new UI driver is made; otherwise the cached one is reused.
        if (!_ui || _uiDriver != driver.get()) {
            _uiDriver = driver.get();
            _ui = std::make_unique<engine::testing::UiDriver>(*driver);
        }
        return *_ui;
    }
    bool Tap(const std::string& label)
    {
        // The extra frame lets the tap take effect before the caller looks at the screen. The
        // result tells whether the label could be tapped.
        bool tapped = ui().TapLabel(label);
        driver->Step();
        return tapped;
    }
    bool Showing(const char* tag) const
    {
        // Several objects may share a tag, and one that is active along with its parents is
        // enough.
        for (auto* go : engine::GameObject::FindGameObjectsWithTag(tag))
            if (go->activeInHierarchy())
                return true;
        return false;
    }
    MultipleChoicePresenter* Game() const { return engine::FindObjectOfType<MultipleChoicePresenter>(true); }
    // Answers the question on screen: the correct answer, or another shown option.
    bool Answer(bool right)
    {
        auto* game = Game();
        if (!game || !game->CurrentQuestion())
            return false;
        auto question = game->CurrentQuestion();
        const std::string correct = question->correctResponse->answer->Value();
        std::string pick = correct;
        // The loop does not stop at the first hit, so the last option that differs from the
        // correct text is tapped. Were there none, pick would remain the correct answer.
        if (!right)
            for (auto& option : question->responses)
                if (option->Value() != correct)
                    pick = option->Value();
        driver->Advance(0.25); // the tiles take touches 0.2 s after the question shows
        bool tapped = Tap(pick);
        // Leaves time for the next question to come up, so that calls can follow each other
        // directly.
        driver->Advance(0.7);
        return tapped;
    }
    std::vector<json> Scores() const { return progress.Scores(backend->TraineeId()); }
    // Waits for at least count records, up to five seconds. A surplus passes too, which is why
    // tests that need an exact number also compare the size.
    bool Posted(size_t count)
    {
        return RunUntil([&] { return Scores().size() >= count; }, 5);
    }

private:
    // Not owned and used for comparison alone: it remembers which driver _ui was built for.
    engine::testing::TestDriver* _uiDriver{nullptr};
    std::unique_ptr<engine::testing::UiDriver> _ui;
};

// The questions have two, three and one wrong answers, so the number of tiles changes from one to
// the next.
json ThreeQuestions()
{
    return json::array(
        {Question("q1", "Which opener?", "Ask about their day", {"Pitch at once", "Say nothing"}),
         Question("q2", "Then?", "Listen", {"Talk", "Leave", "Sell"}),
         Question("q3", "Last?", "Thank them", {"Hang up"})});
}

} // namespace

TEST(TextGame, ThreeQuestionsTwoRightEndAt67PercentWithOneRecordEachAndOneTime)
{
    engine::Random::InitState(5);
    TextGameWorld world{ThreeQuestions()};
    // Created before the game opens so that it records the result screen's event, and after the
    // world because its folder lies in the world's data folder.
    platform::AnalyticsSdk sdk{world.DataFolder() + "/analytics", "key"};
    ASSERT_TRUE(world.OpenGame());
    EXPECT_TRUE(world.ui().FindByLabel("SELLING")) << "the category in upper case";
    ASSERT_TRUE(world.Tap("Go"));
    ASSERT_TRUE(world.Showing(MinigameTags::GameScreenTag));
    EXPECT_EQ(world.ui().TextOf(world.ui().FindByLabel("Which opener?")), "Which opener?");
    EXPECT_EQ(world.ui().TextOf(world.ui().Find("Canvas/GamePlay/Round")), "1");
    ASSERT_TRUE(world.Answer(true));
    ASSERT_TRUE(world.Answer(false));
    ASSERT_TRUE(world.Answer(true));
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 5));
    auto* feedback = engine::FindObjectOfType<FeedbackPresenter>();
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->_scorePercentage->text(), "67%");
    EXPECT_TRUE(feedback->_resultFeedbackGoodjob->gameObject()->activeSelf());
    // Two of three is 66.67 percent. The screen and the score records round it to 67, while
    // GetScorePercent() and the analytics event cut it to 66. Both values are intended here, so a
    // change to one rounding must not spill over to the other.
    EXPECT_EQ(feedback->GetScorePercent(), 66);
    // Stays null if the event was not sent, and the comparisons below then fail and print it.
    nlohmann::json result;
    for (auto& call : sdk.CallsOf("LogCustomEvent"))
        if (call["name"] == "mini_game_result_screen_viewed")
            result = call["properties"];
    EXPECT_EQ(result["score"], 66) << result.dump();
    EXPECT_EQ(result["module_name"], "Season One");
    EXPECT_EQ(result["module_id"], 10);
    EXPECT_EQ(result["day"], 1);
    EXPECT_EQ(result["name"], "MultipleChoiceText");
    EXPECT_EQ(result["contentful_entry_id_or_url"], "g1001");
    EXPECT_EQ(feedback->RowCount(), 3u);
    // Looks for a row with a correct-answer text whose selection is not "Listen", the right answer
    // to the second question. Two pieces are matched: the colour tag of the label, and the answer
    // directly after the closing tags with its trailing blank.
    bool labelled = false;
    for (auto* item : engine::FindObjectsOfType<FeedbackItem>())
        if (item->_correctAnswer && item->_userSelection->text() != "Listen")
            labelled = item->_correctAnswer->text().find("<color=#2E3540FF>") != std::string::npos &&
                       item->_correctAnswer->text().find(": </color></font>Listen ") != std::string::npos;
    EXPECT_TRUE(labelled) << "the wrong row names the correct answer with one blank after it";

    ASSERT_TRUE(world.Posted(3));
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 3u);
    // A set drops duplicates, so three records with the same completion time leave one entry.
    std::set<long long> times;
    std::vector<std::string> ids;
    int raw = 0;
    for (auto& score : scores) {
        EXPECT_EQ(score["GameID"], 1001);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        EXPECT_EQ(score["CompletedAsPercent"], 67);
        EXPECT_EQ(score["TrainingSessionId"], 100);
        EXPECT_EQ(score["SkillContentfulId"], "sk-7");
        times.insert(score["GameCompletedTime"].get<long long>());
        ids.push_back(score["GameContentfulId"]);
        raw += score["RawScore"].get<int>();
    }
    EXPECT_EQ(times.size(), 1u) << "one local time on every record";
    // The records arrive in the order in which the questions were played.
    EXPECT_EQ(ids, (std::vector<std::string>{"q1", "q2", "q3"}));
    EXPECT_EQ(raw, 2);

    // The scores go up behind the full-screen indicator, which takes touches until it fades.
    world.WaitUntilTappable();
    ASSERT_TRUE(world.Tap("Yes"));
    world.driver->Advance(1.0);
    ASSERT_TRUE(world.RunUntil([&] { return !world.progress.Feedbacks().empty(); }, 5));
    auto feedbacks = world.progress.Feedbacks();
    ASSERT_EQ(feedbacks.size(), 1u);
    // The quotes are part of the search, so the id has to be a complete JSON string and not a
    // piece of a longer one.
    EXPECT_EQ(feedbacks[0].dump().find("\"g1001\"") != std::string::npos, true) << feedbacks[0].dump();
    EXPECT_FALSE(world.ui().FindByLabel("Was this helpful?")) << "the control faded away";
    ASSERT_TRUE(world.Tap("Continue"));
    EXPECT_TRUE(world.RunUntilScene("Main", 5));
}

TEST(TextGame, TimeRunningOutRecordsOnlyTheAnsweredQuestions)
{
    TextGameWorld world{ThreeQuestions()};
    ASSERT_TRUE(world.OpenGame());
    ASSERT_TRUE(world.Tap("Go"));
    ASSERT_TRUE(world.Answer(true));
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    // Only the minutes are compared, since the seconds depend on how many frames the steps so far
    // have taken.
    EXPECT_EQ(world.ui().TextOf(world.ui().Find("Canvas/GamePlay/TimeBar/Time")).substr(0, 2), "1:");
    ASSERT_TRUE(world.Tap("Exit"));
    // Ten seconds pass with the exit popup open. The pause is added to the clock's length, 120 +
    // 10 = 130, instead of stopping its start point; the tolerance of 0.5 covers the frames around
    // the two taps.
    world.driver->Advance(10, 0.1);
    ASSERT_TRUE(world.Tap("Resume"));
    EXPECT_NEAR(game->Duration(), 130, 0.5) << "the clock's length grows by the pause";
    // Part of the time was used before the pause, so another 130 s is certain to reach the end.
    world.driver->Advance(130, 0.1);
    ASSERT_TRUE(world.Showing(MinigameTags::TimeOverPopupTag));
    EXPECT_EQ(world.ui().TextOf(world.ui().Find("Canvas/GamePlay/TimeBar/Time")), "0:00");
    ASSERT_TRUE(world.Tap("See results"));
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    ASSERT_TRUE(world.Posted(1));
    world.Settle(10);
    // The answer's pending step and the end's wait run out with the game already ended.
    world.driver->Advance(3);
    world.Settle(10);
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]["GameContentfulId"], "q1");
    // One right of three questions asked for: the two unanswered ones leave no record, yet they
    // still count in the percentage.
    EXPECT_EQ(scores[0]["CompletedAsPercent"], 33);
    // Counts the requests and not the records, so a second end of the game would show even if it
    // sent the same score again.
    EXPECT_EQ(world.Count("POST", "/UserScores/NewScoresBaseContentful"), 1u) << "the game ends once";
    EXPECT_EQ(engine::FindObjectOfType<FeedbackPresenter>()->RowCount(), 1u);
}

TEST(TextGame, ContentShapesShowTheRightTilesAndAnEmptyContextHoldsTheClock)
{
    json questions =
        json::array({Question("few", "Two options?", "Yes", {"No"}),
                     Question("many", "Five wrong?", "Right one", {"w1", "w2", "w3", "w4", "w5"}),
                     Question("none", "Broken", "x", {"y"})});
    // Without this key the third question cannot be judged. It is removed after building because
    // Question() writes it every time.
    questions[2].erase("CorrectResponse");
    // The key is present but its text is empty, which is a different case from a question with no
    // context at all.
    questions[1]["Context"] = "";
    TextGameWorld world{questions};
    ASSERT_TRUE(world.OpenGame());
    ASSERT_TRUE(world.Tap("Go"));
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    // Three questions went in and the maximum is 2, so the skipped one does not lower the
    // percentage.
    EXPECT_EQ(game->MaxRawScore(), 2) << "the question without a correct answer is skipped";
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning, "skipped the question none"));
    auto active = [&](const char* tile) {
        return world.ui().IsActive(world.ui().Find(std::string("Canvas/GamePlay/") + tile));
    };
    // One correct and one wrong answer fill two tiles, and the other two have to be hidden.
    EXPECT_TRUE(active("Answer1"));
    EXPECT_TRUE(active("Answer2"));
    EXPECT_FALSE(active("Answer3"));
    EXPECT_FALSE(active("Answer4"));
    ASSERT_TRUE(world.Answer(true));

    // Five wrong answers and the correct one are too many for four tiles. Three wrong ones are
    // kept and the fourth tile goes to the correct answer.
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning, "the first 3 are shown"));
    for (const char* tile : {"Answer1", "Answer2", "Answer3", "Answer4"})
        EXPECT_TRUE(active(tile)) << tile;
    EXPECT_TRUE(world.ui().FindByLabel("Right one")) << "the correct answer is always on screen";
    ASSERT_TRUE(world.Showing(MinigameTags::GameContextTag));
    EXPECT_TRUE(game->IsHeld()) << "an empty context text still opens the text-only overlay";
    // The displayed time must be the same after five seconds under the overlay. Tapping Go then
    // releases the clock, and the question can be answered.
    const std::string before = world.ui().TextOf(world.ui().Find("Canvas/GamePlay/TimeBar/Time"));
    world.driver->Advance(5);
    EXPECT_EQ(world.ui().TextOf(world.ui().Find("Canvas/GamePlay/TimeBar/Time")), before);
    ASSERT_TRUE(world.Tap("Go"));
    EXPECT_FALSE(game->IsHeld());
    ASSERT_TRUE(world.Answer(false));
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 5));
    ASSERT_TRUE(world.Posted(2));
}

TEST(TextGame, ATraineeWhoAnsweredTheHelpfulnessQuestionBeforeDoesNotSeeItAgain)
{
    TextGameWorld world{json::array({Question("q1", "Only?", "Yes", {"No"})})};
    // The progress is altered and handed to the world before the game opens, so the answer given
    // earlier is already known when the result screen decides whether to ask. Game ids are numbers
    // in this tree.
    json tree = TrainingWorld::Progress();
    for (auto& game :
         world.ModuleProgressOf(tree, TrainingWorld::kSeasonOne)["SessionProgresses"][0]["GameProgresses"])
        if (game["GameId"] == 1001)
            game["FeedbackStatus"] = 1;
    world.SetProgress(tree);
    ASSERT_TRUE(world.OpenGame());
    ASSERT_TRUE(world.Tap("Go"));
    ASSERT_TRUE(world.Answer(true));
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 5));
    // Gives the question time to appear, as its absence would prove little on the first frame.
    world.Settle(5);
    EXPECT_FALSE(world.ui().FindByLabel("Was this helpful?"));
    // Shows that the result screen is up and that labels on it can be found, which gives the
    // missing question its meaning.
    EXPECT_TRUE(world.ui().FindByLabel("100%"));
}
