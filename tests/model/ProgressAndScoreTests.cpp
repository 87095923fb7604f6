/*
 * Checks the arithmetic and the wire forms of progress, scores and feedback. Status numbers from
 * the backend are turned into states, and those states into shares of a session; scores and
 * feedback are written as JSON and compared as whole texts with stored samples. The percentage
 * helper that fills a score is tested with its rounding and its guards against a zero whole. No
 * server or session is needed here.
 */
#include "model/Percentage.h"
#include "model/records/FeedbackModel.h"
#include "model/records/GameScore.h"
#include "model/records/UserFeedbackData.h"
#include "model/records/UserProgress.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"

#include <gtest/gtest.h>

using platform::json::JsonRecord;

namespace {

// A sample that can't be read gives a text no record writes, so the comparison fails and shows the
// reason.
std::string Golden(const char* name)
{
    return platform::File::ReadAllText(std::string{VOXLA_FIXTURES_DIR "/records/"} + name)
        .value_or("<missing>");
}

GameProgress Game(int32_t status)
{
    GameProgress game;
    game.ProgressStatus = status;
    return game;
}

} // namespace

TEST(Progress, ModuleAndGameStates)
{
    // Only 1 and 2 have a meaning beyond locked; unknown numbers such as 3 and -1 fall back to
    // locked. The states build on each other: completed counts as started too, and passed as
    // played.
    struct Case {
        int32_t status;
        TrainingProgressStatus module;
        bool locked, started, completed;
        GameState game;
        bool played, passed;
    } cases[] = {
        {0, TrainingProgressStatus::LOCKED, true, false, false, GameState::LOCKED, false, false},
        {1, TrainingProgressStatus::STARTED, false, true, false, GameState::PLAYED, true, false},
        {2, TrainingProgressStatus::COMPLETED, false, true, true, GameState::PASSED, true, true},
        {3, TrainingProgressStatus::LOCKED, true, false, false, GameState::LOCKED, false, false},
        {-1, TrainingProgressStatus::LOCKED, true, false, false, GameState::LOCKED, false, false},
    };
    for (auto& c : cases) {
        ModuleProgress module;
        module.ProgressStatus = c.status;
        EXPECT_EQ(module.GetProgressStatus(), c.module) << c.status;
        EXPECT_EQ(module.IsLocked(), c.locked) << c.status;
        EXPECT_EQ(module.IsStarted(), c.started) << c.status;
        EXPECT_EQ(module.IsCompleted(), c.completed) << c.status;
        auto game = Game(c.status);
        EXPECT_EQ(game.GetProgressStatus(), c.game) << c.status;
        EXPECT_EQ(game.IsPlayed(), c.played) << c.status;
        EXPECT_EQ(game.IsPassed(), c.passed) << c.status;
    }
    // Feedback has a status field of its own, apart from the progress status, and its 2 means no.
    GameProgress feedback;
    feedback.FeedbackStatus = 2;
    EXPECT_EQ(feedback.GetFeedbackStatus(), GameFeedbackStatus::FEEDBACK_NO);
}

TEST(Progress, SessionCompletionShare)
{
    TrainingSessionProgress session;
    // The share counts games played, not only those passed: one passed and one played out of four
    // give 2 / 4 = 0.5.
    session.GameProgresses = {Game(2), Game(1), Game(0), Game(0)};
    EXPECT_FLOAT_EQ(session.CompletePercent(), 0.5f);
    // One passed and two merely played are 3 of 3, so the session is complete without all games
    // being passed.
    session.GameProgresses = {Game(2), Game(1), Game(1)};
    EXPECT_FLOAT_EQ(session.CompletePercent(), 1.0f);
    // A session without games has completed nothing, rather than a share that is not a number.
    session.GameProgresses.clear();
    EXPECT_EQ(session.CompletePercent(), 0.0f);
}

TEST(Progress, ReadsTheBackendAnswer)
{
    UserProgress progress;
    auto status = JsonRecord::Parse(
        R"({"programsInProgress":[{"id":3,"modulesInProgress":[{"progressStatus":1,"moduleId":12,
              "isModuleTrailerPlayed":true,"sessionProgresses":[{"sessionId":5000000001,"isCompleted":false,
              "gameProgresses":[{"gameId":44,"progressStatus":2,"highestScore":80,"feedbackStatus":1}]}]}]}],
            "task0Progress":{"tag":"TASK_0","completed":true}})",
        progress);
    ASSERT_TRUE(status) << status.error();
    EXPECT_TRUE(progress.MissionsProgress.empty());
    auto& module = progress.ProgramsInProgress.at(0).ModulesInProgress.at(0);
    EXPECT_TRUE(module.IsStarted());
    EXPECT_TRUE(module.IsModuleTrailerPlayed);
    auto& session = module.SessionProgresses.at(0);
    // The session id is larger than 32 bits can hold and must not be cut off.
    EXPECT_EQ(session.SessionId, 5000000001);
    EXPECT_EQ(session.GameProgresses.at(0).HighestScore, 80);
    ASSERT_TRUE(progress.Task0Progress);
    EXPECT_TRUE(progress.Task0Progress->Completed);
    // The tag TASK_0 holds a single number, which serves as both the mission and the task number.
    EXPECT_EQ(progress.Task0Progress->MissionNumber(), "0");
    EXPECT_EQ(progress.Task0Progress->TaskNumber(), "0");
}

TEST(Scores, GameScoreArrayMatchesTheWireForm)
{
    // FromParts gives an optional, so it is checked before it is dereferenced below.
    auto when = platform::DateTime::FromParts(2024, 1, 1, 9, 30);
    ASSERT_TRUE(when);
    GameScore right{101, 7, "q1", 1, 1, *when, "sk-7"};
    EXPECT_EQ(right.GameCompletedTime, when->ticks);
    GameScore wrong{101, 0, "q2", 0, 1, *when, std::nullopt};
    std::vector<GameScore> scores{right, wrong};
    for (auto& score : scores) {
        // A fixed tick count instead of the current time, or the text would differ from the sample
        // at each run.
        score.GameCompleteNow(638400000000000000);
        // 2 of 3 is 66.67 percent and is written as 67.
        score.CompletedAsPercent = Percentage::Of(2, 3);
        score.TrainingSessionId = 5000000001;
    }
    // Compares the text itself, so the order of the keys and the form of the numbers count as well
    // as the values.
    EXPECT_EQ(JsonRecord::Write(scores), Golden("game_scores.golden.json"));
}

TEST(Scores, FeedbackMatchesTheWireForm)
{
    UserFeedbackData feedback{"ext-42", static_cast<int32_t>(GameFeedbackStatus::FEEDBACK_NO), "g-mc", 77};
    EXPECT_EQ(JsonRecord::Write(feedback), Golden("user_feedback.golden.json"));
    // Missing ids are written as null and their keys stay in the object; they are not left out.
    UserFeedbackData absent{std::nullopt, 1, std::nullopt, 0};
    EXPECT_EQ(JsonRecord::Write(absent),
              R"({"UserId":null,"Useful":1,"ExternalGameId":null,"TrainingSessionId":0})");
}

TEST(FeedbackLines, QuizAndRolePlayForms)
{
    FeedbackModel right{true, "Q?", "A", std::nullopt};
    EXPECT_TRUE(right.selectionResult);
    EXPECT_EQ(right.simFeedbackType, SimFeedbackType::None);
    EXPECT_EQ(right.gameContent->Value(), "Q?");
    EXPECT_EQ(right.userSelection->Value(), "A");
    ASSERT_TRUE(right.correctAnswer) << "the text exists, holding none";
    EXPECT_FALSE(right.correctAnswer->Value().has_value());
    EXPECT_FALSE(right.reasoningPhrase) << "a quiz line carries no reasoning";

    // The role-play form takes a grade in place of right or wrong, so selectionResult stays false
    // even for a good answer. Only this form carries a reasoning.
    FeedbackModel graded{SimFeedbackType::Average, "Situation", "Said", "Best", "Because"};
    EXPECT_FALSE(graded.selectionResult);
    EXPECT_EQ(graded.simFeedbackType, SimFeedbackType::Average);
    EXPECT_EQ(static_cast<int32_t>(graded.simFeedbackType), 2);
    ASSERT_TRUE(graded.reasoningPhrase);
    EXPECT_EQ(graded.reasoningPhrase->Value(), "Because");

    // A row bound to a text follows its later changes.
    std::vector<FeedbackModel::Text> seen;
    auto subscription =
        graded.correctAnswer->Subscribe([&](const FeedbackModel::Text& t) { seen.push_back(t); });
    graded.correctAnswer->SetValue("Better");
    // Subscribing hands over the current text at once, so "Best" is seen first although it was set
    // before.
    EXPECT_EQ(seen, (std::vector<FeedbackModel::Text>{"Best", "Better"}));
}

TEST(Percentage, GuardedAndRoundedHalfToEven)
{
    // Exact halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives
    // 38, and 5 of 200 is 2.5 and gives 2. A whole of zero gives 0 whatever the part is, and a
    // negative part rounds in the same way, from -12.5 to -12.
    struct Case {
        int64_t part, whole;
        int32_t percent;
    } cases[] = {
        {0, 0, 0},  {5, 0, 0},   {0, 4, 0},   {1, 3, 33},  {2, 3, 67},  {1, 8, 12},
        {3, 8, 38}, {1, 200, 0}, {3, 200, 2}, {5, 200, 2}, {4, 4, 100}, {-1, 8, -12},
    };
    for (auto& c : cases)
        EXPECT_EQ(Percentage::Of(c.part, c.whole), c.percent) << c.part << "/" << c.whole;
    EXPECT_EQ(Percentage::Share(1, 4), 0.25f);
    EXPECT_EQ(Percentage::Share(3, 0), 0.0f);
    EXPECT_EQ(Percentage::RoundHalfToEven(62.5), 62);
    EXPECT_EQ(Percentage::RoundHalfToEven(63.5), 64);
    // Zero divided by zero is not a number, and converting that to an integer is undefined in C++,
    // so it has to be caught before the conversion.
    EXPECT_EQ(Percentage::RoundHalfToEven(0.0 / 0.0), 0);
}
