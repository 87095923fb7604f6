/*
 * Sends scores, feedback, module records and profile flags from a model to the local test server
 * and checks what arrives and what stays queued. Faults injected into the server refuse a post or
 * leave it unanswered. The tests pump the driver until the session, the queues or the log show the
 * outcome, then compare the recorded requests. A second model from MakeModel stands for the next
 * start of the app: it knows only what the first one has stored.
 */
#include "CoreGameModelSupport.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "model/core/UploadQueues.h"

#include <chrono>

using model_test::CoreGameModelTest;

namespace {

const std::string kScoresPath = "/api/UserScores/NewScoresBaseContentful";

// Reads the ids from a posted body, which has to be a JSON array of objects with a GameID.
// Malformed text throws and so fails the test. The overload below does the same for a queue in
// memory.
std::vector<int> GameIds(const std::string& body)
{
    std::vector<int> ids;
    for (const auto& score : nlohmann::json::parse(body))
        ids.push_back(score["GameID"].get<int>());
    return ids;
}

std::vector<int> GameIds(const std::vector<GameScore>& scores)
{
    std::vector<int> ids;
    for (const auto& s : scores)
        ids.push_back(s.GameID);
    return ids;
}

} // namespace

// Scores survive a failure and a crash in flight, keep their order, and change the progress.
TEST_F(CoreGameModelTest, ScoreQueueOrderOnFailureAndRepost)
{
    // The delay of 0.3 seconds keeps the first batch unanswered while more scores are queued and
    // the crash is checked. With times = 1 only this post is refused, and the later one gets
    // through.
    server.InjectFault(
        "POST", kScoresPath,
        devserver::Fault{.status = 500, .body = R"({"message":"busy"})", .delaySeconds = 0.3, .times = 1});
    model->SyncScores({Score(1001, true), Score(1000, false), Score(1010, false)});
    // Queued while the batch is out.
    model->SyncScores({Score(1000, true), Score(1010, true)});
    // Two calls to SyncScores, but a depth of one: the second call only queues its scores while
    // the first batch is out.
    EXPECT_EQ(session->indicatorDepth, 1);
    {
        // A crash now: the next run finds every score waiting, the unanswered batch first.
        auto afterCrash = MakeModel();
        // The batch 1001, 1000, 1010 comes first, then 1000 and 1010 queued after it. Games 1000
        // and 1010 appear twice because two plays of one game are two scores and must not be
        // merged.
        EXPECT_EQ(GameIds(afterCrash->WaitingToPostScores()),
                  (std::vector<int>{1001, 1000, 1010, 1000, 1010}));
    }
    // The indicator going down marks the end of the refused post; scoreSubmitted counts successes
    // and so stays at 0.
    ASSERT_TRUE(Pump([&] { return session->indicatorDepth == 0; }));
    EXPECT_EQ(session->scoreSubmitted, 0);
    // The refused batch goes back in front of what was queued meanwhile: play order.
    EXPECT_EQ(GameIds(model->WaitingToPostScores()), (std::vector<int>{1001, 1000, 1010, 1000, 1010}));
    // Memory and disk have to agree after the failure, or a restart would lose scores or change
    // their order.
    EXPECT_EQ(GameIds(MakeModel()->WaitingToPostScores()), GameIds(model->WaitingToPostScores()));

    server.ClearRequests();
    // Without an argument the call adds nothing and sends what waits. All five scores go out in a
    // single request.
    model->SyncScores();
    ASSERT_TRUE(Pump([&] { return session->scoreSubmitted == 1; }));
    EXPECT_EQ(session->indicatorDepth, 0);
    auto posts = server.Requests("POST", kScoresPath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Param("userId"), kUser);
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(GameIds(posts[0].body), (std::vector<int>{1001, 1000, 1010, 1000, 1010}));
    EXPECT_TRUE(model->WaitingToPostScores().empty());
    // The stored queue has to be empty too, or the next start would post the same scores again.
    EXPECT_TRUE(MakeModel()->WaitingToPostScores().empty());

    // The backend passed the games: session 100 and 101 complete, and so the module.
    auto [fetched, error] = Await(model->RefreshTrainingProgress());
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->ProgramsInProgress.at(0).ModulesInProgress.at(0).ProgressStatus, 2);
}

TEST_F(CoreGameModelTest, AScorePostWithoutAnAnswerTimesOutAsAConnectionFailureAndKeepsTheScores)
{
    // The server takes the post and stays silent, so only a time-out on the client's side can end
    // it.
    server.InjectFault("POST", kScoresPath, devserver::Fault{.neverAnswer = true, .times = 1});
    model->SyncScores({Score(1001, true), Score(1000, false)});
    EXPECT_EQ(session->indicatorDepth, 1);
    const auto asked = std::chrono::steady_clock::now();
    // The stall time-out alone would hold the indicator over the end of the game for a minute.
    ASSERT_TRUE(model_test::PumpUntil(
        driver, [&] { return session->indicatorDepth == 0; },
        model::UploadQueues::kScorePostTimeoutSeconds + 4));
    // The wait has to end no more than half a second before the post's own time-out and, by the
    // pump's limit above, no more than four seconds after it. The clock starts just after the post
    // does, which is one reason for the slack below.
    EXPECT_GE(std::chrono::steady_clock::now() - asked,
              std::chrono::duration<double>(model::UploadQueues::kScorePostTimeoutSeconds - 0.5));
    EXPECT_EQ(session->scoreSubmitted, 0);
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Error, "Can not sync scores:0 "));
    EXPECT_EQ(GameIds(model->WaitingToPostScores()), (std::vector<int>{1001, 1000}));
    EXPECT_EQ(GameIds(MakeModel()->WaitingToPostScores()), (std::vector<int>{1001, 1000}));

    model->SyncScores();
    ASSERT_TRUE(Pump([&] { return session->scoreSubmitted == 1; }));
    // The unanswered post went to the same path, so the newest request is the one to read.
    EXPECT_EQ(GameIds(server.Requests("POST", kScoresPath).back().body), (std::vector<int>{1001, 1000}));
    EXPECT_TRUE(model->WaitingToPostScores().empty());
}

TEST_F(CoreGameModelTest, NothingToSendShowsNothing)
{
    model->SyncScores();
    // One step gives a post started by mistake the chance to show itself before the checks.
    driver.Step();
    EXPECT_EQ(session->indicatorShown, 0);
    EXPECT_TRUE(server.Requests("POST", kScoresPath).empty());
}

TEST_F(CoreGameModelTest, FeedbackGoesBackToItsQueueOnFailure)
{
    // Has to come before the feedback is added: the 100 ends up as TrainingSessionId in the posted
    // body.
    model->SetCurrentTrainingSessionId(100);
    server.InjectFault("POST", "/api/UserFeedbacks", devserver::Fault{.status = 500, .times = 1});
    model->AddUserFeedback(2, "game-a");
    // The refusal is handled while the driver is pumped, so the test waits for the feedback to
    // stand in the queue, not just for the server to see a request.
    ASSERT_TRUE(Pump([&] { return !model->WaitingToPostUserFeedbacks().empty(); }));
    EXPECT_EQ(MakeModel()->WaitingToPostUserFeedbacks().size(), 1u);

    model->OnSyncData();
    ASSERT_TRUE(Pump([&] { return progress.Feedbacks().size() == 1; }));
    EXPECT_EQ(server.Requests("POST", "/api/UserFeedbacks").back().body,
              R"({"UserId":"u1","Useful":2,"ExternalGameId":"game-a","TrainingSessionId":100})");
    // The server holds the feedback before the model has handled the answer. A further wait is
    // needed until the stored queue is empty as well.
    ASSERT_TRUE(Pump([&] { return MakeModel()->WaitingToPostUserFeedbacks().empty(); }));
    EXPECT_TRUE(model->WaitingToPostUserFeedbacks().empty());
}

// The caller's rule: POST first, PUT when the backend answers 400 (it holds the record already).
TEST_F(CoreGameModelTest, ModuleProcessPostThenPutOnBadRequest)
{
    // The progress has to be loaded first, because the request is built from the module's progress
    // record.
    ASSERT_TRUE(Await(model->RefreshTrainingProgress()).first);
    // Returns the answer to the POST unless the error is a WebError with status 400, in which case
    // it returns that of the PUT. Called twice, it sends POST, then POST and PUT: two posts and
    // one put.
    auto post = [&] {
        auto [answer, error] = Await(model->PostModuleProcess(10, true));
        if (auto web = engine::rx::ErrorAs<WebError>(error); web && web->StatusCode == 400)
            return Await(model->PutModuleProcess(10));
        return std::pair{answer, error};
    };
    ASSERT_TRUE(post().first);
    ASSERT_TRUE(post().first);
    auto posts = server.Requests("POST", "/api/v2/UserModuleProcesses/AddModuleProcess");
    auto puts = server.Requests("PUT", "/api/v2/UserModuleProcesses/UpdateModuleProcess");
    ASSERT_EQ(posts.size(), 2u);
    ASSERT_EQ(puts.size(), 1u);
    // The bodies are compared as text, so field order and indentation count. The PUT was given no
    // trailer flag and still sends true, because the record kept the flag from the POST.
    const std::string body = "{\n"
                             "  \"moduleId\": 10,\n"
                             "  \"userId\": \"u1\",\n"
                             "  \"isModuleBriefShowed\": false,\n"
                             "  \"isModuleTrailerPlayed\": true,\n"
                             "  \"isModulePreSurveyShowed\": false,\n"
                             "  \"isModulePostSurveyShowed\": false\n"
                             "}";
    EXPECT_EQ(posts[0].body, body);
    EXPECT_EQ(posts[1].body, body);
    EXPECT_EQ(puts[0].body, body);
    EXPECT_EQ(puts[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(
        progress.Progress(kUser)["ProgramsInProgress"][0]["ModulesInProgress"][0]["IsModuleTrailerPlayed"],
        true);

    // Without a progress record for the module nothing is sent.
    auto [answer, error] = Await(model->PutModuleProcess(99));
    EXPECT_FALSE(answer);
    EXPECT_TRUE(error);
}

TEST_F(CoreGameModelTest, ProfileFlagsReachTheBackend)
{
    // These calls hand nothing back to wait for, so the log lines are the sign that they are done.
    model->PutUserFirstTimePlay(true);
    model->PutUserTermsAndPolicy(false);
    // Both answers are in (they are only logged) before the flags are read.
    ASSERT_TRUE(Pump([&] {
        return driver.log().Contains(engine::LogType::Log, "Users/FirstTimePlay") &&
               driver.log().Contains(engine::LogType::Log, "Users/TermsAndPolicy");
    }));
    EXPECT_EQ(progress.ProfileFlag(kUser, "FirstTimePlay"), "True");
    EXPECT_EQ(progress.ProfileFlag(kUser, "TermsAndPolicy"), "False");
    auto put = server.Requests("PUT", "/api/Users/TermsAndPolicy").at(0);
    // The flag reached the backend although the body is empty, so it travels outside the body.
    EXPECT_TRUE(put.body.empty());
    EXPECT_EQ(put.Header("Content-Type"), "application/json");
}
