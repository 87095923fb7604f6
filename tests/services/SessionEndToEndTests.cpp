// The session object against the local backend: the start-up chain for each kind of company,
// the failure routes, the token renewal, the resets and the retry popups.
#include "engine/testing/UiDriver.h"
#include "model/badges/BadgesModel.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "model/notes/NotesModel.h"
#include "model/performance/PerformanceModel.h"
#include "model/tasks/TasksModel.h"
#include "platform/files/WriteBehind.h"
#include "platform/http/HttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reachability/Reachability.h"
#include "services/ApiService.h"
#include "services/connectivity/InternetConnectionService.h"
#include "services/connectivity/RetryInternetConnectionPopup.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/RetryDownloadPopup.h"
#include "tests/services/SessionTestSupport.h"
#include "tests/services/TokenFileWrites.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using session_test::SessionWorld;
using Step = PersistentService::LoadStep;

namespace {

// Tests that go through a table of cases build a SessionWorld of their own for each row, because
// tokens, scene, request counts and faults must start afresh; they leave this one unstarted.
class SessionEndToEnd : public ::testing::Test {
protected:
    SessionWorld world;
};

// The points are fixed at 3 of 4, so only the game id tells one score from another in the queue
// and in the posted body.
GameScore AScore(int32_t gameId)
{
    GameScore score;
    score.GameID = static_cast<int32_t>(gameId);
    score.RawScore = 3;
    score.MaxPossibleRawScore = 4;
    return score;
}

} // namespace

TEST_F(SessionEndToEnd, APilotCompanyLoadsStepByStepDownloadsItsFirstModuleAndPostsWhatWasQueued)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    // LoadStart runs in the frame that signs in; each later step waits at least one frame.
    EXPECT_EQ(world.steps,
              (std::vector<Step>{Step::None, Step::LoadBasicInfoData, Step::LoadTrainingModuleData,
                                 Step::CheckAllDataWasDownloaded, Step::None}));
    auto& session = SessionWorld::Session();
    EXPECT_TRUE(session.IsEssentialDataWasLoaded());
    auto module = session.GetCoreGameModel()->CurrentTrainingModule();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->DatabaseId, 10);
    EXPECT_TRUE(module->DownloadContentDone);
    EXPECT_TRUE(session.GetBadgesModel()->DownloadDone);
    EXPECT_TRUE(session.GetPerformanceModel()->DownloadDone) << "the session starts the statistics";
    // Counting the requests shows that the archive was fetched once for the whole chain, which the
    // finished flag on the module cannot tell.
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 1u);
    EXPECT_EQ(world.Count("GET", "/v3/Tasks"), 0u);

    // A score that cannot be posted waits in the queue, which the next start posts.
    world.server.InjectFault("POST", "/UserScores/NewScoresBaseContentful",
                             devserver::Fault{.status = 500, .times = 1});
    session.AddTrainingScores({AScore(1001)});
    ASSERT_TRUE(world.Drive([&] { return world.Count("POST", "/UserScores/NewScoresBaseContentful") == 1; }));
    // The request is counted when it reaches the server. Its failure still has to come back to the
    // session before the queue can be read.
    world.Settle();
    ASSERT_EQ(session.GetCoreGameModel()->WaitingToPostScores().size(), 1u);

    // Starts another run in the same world. session refers to the object of the first run, so the
    // check at the end asks for the session again. The request counts carry on: the failed post
    // was the first, the one from the queue is the second, at index 1.
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    ASSERT_TRUE(world.Drive([&] { return world.Count("POST", "/UserScores/NewScoresBaseContentful") == 2; }));
    auto posted =
        nlohmann::json::parse(world.server.Requests("POST", "/UserScores/NewScoresBaseContentful")[1].body);
    ASSERT_TRUE(posted.is_array());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["GameID"], 1001);
    world.Settle();
    EXPECT_TRUE(SessionWorld::Session().GetCoreGameModel()->WaitingToPostScores().empty());
}

TEST_F(SessionEndToEnd, TheStartUpProcessRecordKeepsAWatchedTrailerWatched)
{
    ASSERT_TRUE(world.StartToAllLoaded());
    const char* add = "/v2/UserModuleProcesses/AddModuleProcess";
    ASSERT_TRUE(world.Drive([&] { return world.Count("POST", add) == 1; }));
    auto first = nlohmann::json::parse(world.server.Requests("POST", add)[0].body);
    EXPECT_EQ(first["isModuleTrailerPlayed"], false) << "a new record has not seen the trailer";

    // The trainee watches the trailer; the backend's progress answer holds it from now on.
    auto& progress = world.backend->progress();
    // tree is a separate copy, so the edit reaches the backend only through SetProgress.
    auto tree = progress.Progress(devserver::SampleWorld::kUserId);
    tree["ProgramsInProgress"][0]["ModulesInProgress"][0]["IsModuleTrailerPlayed"] = true;
    progress.SetProgress(devserver::SampleWorld::kUserId, tree);
    world.EndRun();
    // Clears the first run's record, so that a count of 1 below means the one sent by the second
    // run.
    world.server.ClearRequests();

    ASSERT_TRUE(world.StartToAllLoaded());
    ASSERT_TRUE(world.Drive([&] { return world.Count("POST", add) == 1; }));
    // Gives updates that follow the new record time to arrive, since the loop below can only check
    // those already received.
    world.Settle();
    auto again = nlohmann::json::parse(world.server.Requests("POST", add)[0].body);
    EXPECT_EQ(again["isModuleTrailerPlayed"], true);
    for (const auto& put : world.server.Requests("PUT", "/v2/UserModuleProcesses/UpdateModuleProcess"))
        EXPECT_EQ(nlohmann::json::parse(put.body)["isModuleTrailerPlayed"], true);
    // The flag is checked along its whole way: in the record sent, in the updates, in the
    // backend's tree and in the model the session holds.
    auto module =
        progress.Progress(devserver::SampleWorld::kUserId)["ProgramsInProgress"][0]["ModulesInProgress"][0];
    EXPECT_EQ(module["IsModuleTrailerPlayed"], true) << "nothing at start turns the flag back";
    const ModuleProgress* held =
        SessionWorld::Session().GetCoreGameModel()->FindModuleProgressById(module["ModuleId"].get<int64_t>());
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->IsModuleTrailerPlayed);
}

TEST_F(SessionEndToEnd, AFoundationCompanyReachesItsEssentialDataWithoutAModule)
{
    // With this program type the chain is expected to stop once the essential data is there: the
    // step returns to None, but the data does not count as all loaded.
    world.SetCompany("ProgramType", 1);
    ASSERT_TRUE(world.StartToMain());
    auto& session = SessionWorld::Session();
    ASSERT_TRUE(world.Drive(
        [&] { return session.IsEssentialDataWasLoaded() && session.GetBadgesModel()->DownloadDone; }));
    // A module download that began late would still have time to show up, so the count of zero
    // below means something.
    world.Settle();
    EXPECT_EQ(session.Step(), Step::None);
    EXPECT_FALSE(session.IsAllDataWasLoaded());
    EXPECT_EQ(session.GetCoreGameModel()->CurrentTrainingModule(), nullptr);
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 0u);

    // Opening a module carries the chain to its end.
    session.LoadTrainingModule(session.GetCoreGameModel()->FindModuleById(10));
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 1u);
}

TEST_F(SessionEndToEnd, ACompanyThatShowsMissionsAlsoWaitsForTasksAndNotesAndCompletes)
{
    // With missions on, all data loaded includes the tasks and the notes, so both can be checked
    // as soon as the wait ends.
    world.SetCompany("ShowMissions", true);
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    auto& session = SessionWorld::Session();
    EXPECT_TRUE(session.IsShowMission());
    EXPECT_TRUE(session.GetTasksModel()->DownloadDone()) << "the session starts the tasks load";
    EXPECT_FALSE(session.GetTasksModel()->Tasks().empty());
    ASSERT_TRUE(session.GetNotesModel());
    EXPECT_TRUE(session.GetNotesModel()->DownloadDone);
}

namespace {

// Two requests that both meet a 401 once everything is loaded.
void TwoRequestsMeet401(SessionWorld& world)
{
    // Two failures, one for each request below; a progress request after them gets the normal
    // answer.
    world.server.InjectFault("GET", "/v3/UserProgress/Progress", devserver::Fault{.status = 401, .times = 2});
    auto core = SessionWorld::Session().GetCoreGameModel();
    // The handlers do nothing because the callers look at what the session does about the 401. The
    // error handler is still needed to receive the failure.
    core->RefreshTrainingProgress().Subscribe([](const UserProgress&) {}, [](std::exception_ptr) {});
    core->RefreshTrainingProgress().Subscribe([](const UserProgress&) {}, [](std::exception_ptr) {});
}

bool DataFolderIsEmpty(const std::string& folder)
{
    // Throws if the folder itself is gone, so the check also requires that a reset leaves the
    // folder in place.
    return std::filesystem::is_empty(folder);
}

// The files below the folder, by their paths relative to it.
std::vector<std::string> FilesLeft(const std::string& folder)
{
    // Directories are skipped, so an empty one left behind does not count as something kept.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    // The order of directory iteration is unspecified. Sorting lets callers compare whole lists or
    // use fixed positions.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST_F(SessionEndToEnd, AnExpiredTokenOnceLoadedRenewsOnceForTwo401sAndTheSessionGoesOn)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    const std::string before = world.TokenFileJson()["AccessToken"];
    const size_t renewals = world.Count("POST", "/oauth/token");
    // Starts watching after the load has settled, so the writes of the first sign-in are not
    // counted.
    session_test::TokenFileWrites writes(world.DataFolder());
    ASSERT_TRUE(writes.watching());

    // The renewal takes long enough for both 401s to arrive while it runs.
    world.server.InjectFault("POST", "/oauth/token", devserver::Fault{.delaySeconds = 0.3, .times = 1});
    world.backend->ExpireAccessTokens();
    // Taken before the two requests, so the difference of 2 further down means that each was sent
    // once and not repeated after the renewal.
    const size_t progressBefore = world.Count("GET", "/v3/UserProgress/Progress");
    auto core = SessionWorld::Session().GetCoreGameModel();
    int failed = 0;
    for (int i = 0; i < 2; ++i)
        core->RefreshTrainingProgress().Subscribe([](const UserProgress&) {},
                                                  [&](std::exception_ptr) { ++failed; });
    // The callers get their 401 as an error even though the session renews the token. Code that
    // calls these methods has to ask again by itself.
    ASSERT_TRUE(world.Drive([&] { return failed == 2; }));
    // The failures may arrive while the renewal is still running, so its end is awaited
    // separately.
    ASSERT_TRUE(world.Drive([&] { return !SessionWorld::Session().IsRenewingAccessToken(); }));
    world.Settle();
    EXPECT_EQ(world.Count("POST", "/oauth/token"), renewals + 1) << "one renewal for both";
    EXPECT_EQ(writes.Count(), 1) << "the renewed token is written once";
    EXPECT_EQ(world.Count("GET", "/v3/UserProgress/Progress"), progressBefore + 2)
        << "failed requests are not sent again";

    // The session goes on with the renewed token.
    bool refreshed = false;
    core->RefreshTrainingProgress().Subscribe([&](const UserProgress&) { refreshed = true; },
                                              [](std::exception_ptr) {});
    ASSERT_TRUE(world.Drive([&] { return refreshed; }));
    auto tokens = world.TokenFileJson();
    EXPECT_NE(tokens["AccessToken"], before);
    EXPECT_TRUE(world.identity.IsAccessTokenValid(tokens["AccessToken"]));
    // The token file, the API service and the header it builds must agree; a renewal that updated
    // only one of them would fail later requests or the next start.
    EXPECT_EQ(ApiService::Instance()->AccessToken(), tokens["AccessToken"]);
    EXPECT_EQ(world.ActiveScene(), "Main");
    EXPECT_TRUE(SessionWorld::Session().IsAllDataWasLoaded());
    EXPECT_EQ(ApiService::Instance()->AuthorizationHeaderValue(),
              "Bearer " + tokens["AccessToken"].get<std::string>());

    // The silent renewal of the next start is one renewal and one write as well.
    world.StartRun();
    ASSERT_TRUE(world.RunUntilScene("Main"));
    world.Settle();
    // Both counts run on from the baseline: one renewal and one write for the pair of 401s, one
    // more of each for this start.
    EXPECT_EQ(world.Count("POST", "/oauth/token"), renewals + 2);
    EXPECT_EQ(writes.Count(), 2);
}

TEST_F(SessionEndToEnd, ARenewalRefusedWithACredentialErrorSignsOutAndAnOfflineOneOffersARetry)
{
    struct Case {
        const char* what;
        devserver::Fault tokenFault;
        bool signsOut;
    };
    // The first four rows are answers that refuse the credentials, including a 200 that carries no
    // access token, and end in a sign-out. A 503 or silence says nothing about the credentials, so
    // the tokens stay and a retry is offered.
    const Case cases[] = {
        {"400 invalid_grant",
         {.status = 400, .body = R"({"error":"invalid_grant"})", .delaySeconds = 0.3, .times = 1},
         true},
        {"401", {.status = 401, .delaySeconds = 0.3, .times = 1}, true},
        {"403", {.status = 403, .delaySeconds = 0.3, .times = 1}, true},
        {"an answer without access token",
         {.status = 200, .body = R"({"token_type":"Bearer"})", .delaySeconds = 0.3, .times = 1},
         true},
        {"503", {.status = 503, .delaySeconds = 0.3, .times = 1}, false},
        {"no answer", {.neverAnswer = true, .times = 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SessionWorld one;
        ASSERT_TRUE(one.StartToMain());
        ASSERT_TRUE(one.DriveUntilAllLoaded());
        one.Settle();
        // Set once loading is over, so the short limit applies to the renewal and not to the
        // start. The row that never answers ends through this limit.
        platform::http::HttpClient::Current().SetStallTimeout(1);
        const size_t renewals = one.Count("POST", "/oauth/token");
        const std::string refresh = one.TokenFileJson()["RefreshToken"];
        // Has to be in place before the 401s, since they are what starts the renewal.
        one.server.InjectFault("POST", "/oauth/token", c.tokenFault);
        TwoRequestsMeet401(one);
        if (c.signsOut) {
            ASSERT_TRUE(one.Drive([&] { return one.ActiveScene() == "Login"; }));
            EXPECT_FALSE(std::filesystem::exists(one.TokenFile()));
            // Two requests failed, yet the refused renewal was tried once: neither the second 401
            // nor the refusal starts another.
            EXPECT_EQ(one.Count("POST", "/oauth/token"), renewals + 1) << "no second renewal";
            continue;
        }
        // Exactly one popup for the two failed requests. The longer wait leaves room for the stall
        // limit to run out.
        ASSERT_TRUE(one.Drive([&] { return one.popupShown == 1; }, 20));
        EXPECT_EQ(one.ActiveScene(), "Main");
        EXPECT_TRUE(std::filesystem::exists(one.TokenFile())) << "an offline moment keeps the data";
        EXPECT_EQ(one.TokenFileJson()["RefreshToken"], refresh);
        auto* popup = engine::FindObjectOfType<RetryInternetConnectionPopup>();
        ASSERT_NE(popup, nullptr) << "Main holds the connection popup";
        // The popup fades in, so the tap waits until it is fully opaque.
        ASSERT_TRUE(one.Drive([&] { return popup->_retryPopupCanvasGroup->alpha() == 1; }));
        engine::testing::UiDriver ui(*one.driver);
        ASSERT_TRUE(ui.Tap("RetryInternetConnectionPopup/Popup/Retry"));
        // The failed renewal and the one from the popup. The fault was good for one request, so
        // this one gets the backend's real answer.
        ASSERT_TRUE(one.Drive([&] { return one.Count("POST", "/oauth/token") == renewals + 2; }));
        ASSERT_TRUE(one.Drive([&] { return !SessionWorld::Session().IsRenewingAccessToken(); }));
        EXPECT_TRUE(one.identity.IsAccessTokenValid(one.TokenFileJson()["AccessToken"]));
        EXPECT_EQ(one.ActiveScene(), "Main");
    }
}

TEST_F(SessionEndToEnd, A401WhileLoadingReturnsToLoginWithTheTokensKeptAndLoadsAgain)
{
    // Only the first profile request fails, so the load after the second sign-in can go through.
    world.server.InjectFault("GET", "/v3/Users/UserInfo", devserver::Fault{.status = 401, .times = 1});
    world.StartRun();
    std::vector<std::string> scenes;
    bool tokensAlwaysThere = true;
    // Runs as the condition of Drive, so it sees the scene again and again during the wait and
    // notes each change. The value it returns ends the wait.
    auto note = [&] {
        if (scenes.empty() || scenes.back() != world.ActiveScene())
            scenes.push_back(world.ActiveScene());
        // The size limit picks out the second Login. The list holds Start and Login at the first
        // one, when no token exists yet, and Start, Login, Main and Login, four entries, at the
        // second.
        if (world.ActiveScene() == "Login" && scenes.size() > 3)
            tokensAlwaysThere = tokensAlwaysThere && std::filesystem::exists(world.TokenFile());
        return SessionWorld::Session().IsAllDataWasLoaded();
    };
    ASSERT_TRUE(world.Drive(note));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "Login", "Main", "Login", "Main"}));
    EXPECT_TRUE(tokensAlwaysThere);
    EXPECT_EQ(world.Count("GET", "/authorize"), 1u) << "the second sign-in is the silent renewal";
    // One token request for the sign-in and one for the silent renewal; the sign-in page was asked
    // for only once.
    EXPECT_EQ(world.Count("POST", "/oauth/token"), 2u);
}

TEST_F(SessionEndToEnd, ADataVersionChangeDeletesTheCachesButKeepsTheTokenFileAndTheLanguage)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    const std::string data = world.DataFolder();
    ASSERT_TRUE(std::filesystem::exists(data + "/combinedModules/coreGame.zarvo"));
    std::ofstream(data + "/old-login-notes.txt") << "a previous trainee's file";
    std::ofstream(data + "/combinedModules/stale.bin") << "stale";
    // Play activity that could not be posted yet waits in the performance file.
    world.server.InjectFault("POST", "/v3/Performances/Activity", devserver::Fault{.status = 500});
    // The pause makes the session record the play activity, and the failing post keeps that record
    // waiting.
    world.driver->engine().SendApplicationPause(true);
    ASSERT_EQ(SessionWorld::Session().GetPerformanceModel()->ActivityRecords().size(), 1u);
    world.EndRun();
    // The fault has no limit on its uses, so it must be lifted before the next run can post the
    // waiting activity.
    world.server.ClearFaults();
    world.server.ClearRequests();

    // The first run loaded and kept its data under another version, so this start finds the caches
    // out of date and deletes them.
    world.SetCompany("DataVersion", 2);
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    EXPECT_FALSE(std::filesystem::exists(data + "/old-login-notes.txt")) << "only the token file stays";
    EXPECT_FALSE(std::filesystem::exists(data + "/combinedModules/stale.bin"));
    EXPECT_TRUE(std::filesystem::exists(data + "/combinedModules/coreGame.zarvo")) << "loaded again";
    // The requests were cleared before this run, so one download shows that the cached module was
    // really gone and had to be fetched again.
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 1u);
    ASSERT_TRUE(world.Drive([&] {
        return SessionWorld::Session().GetPerformanceModel()->ActivityRecords().empty();
    })) << "the waiting play activity survives the reset and is posted";
    // The file must match what the session holds after the reset; otherwise the next start would
    // read tokens the session no longer uses.
    auto tokens = world.TokenFileJson();
    const LoginModel& held = SessionWorld::Session().GetLoginModel();
    EXPECT_EQ(tokens["AccessToken"], held.AccessToken);
    EXPECT_EQ(tokens["RefreshToken"], held.RefreshToken);
    EXPECT_EQ(tokens["RegionCode"], held.RegionCode);
    EXPECT_EQ(platform::PlayerPrefs::GetString("languageCode"), "en-US");
    EXPECT_EQ(world.Count("GET", "/authorize"), 0u) << "still signed in";
}

TEST_F(SessionEndToEnd, TheTraineesSignOutPostsWhatWasQueuedThenLeavesNoCacheTokenOrPreference)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    auto& session = SessionWorld::Session();
    world.server.InjectFault("POST", "/UserScores/NewScoresBaseContentful",
                             devserver::Fault{.status = 500, .times = 1});
    session.AddTrainingScores({AScore(1001)});
    ASSERT_TRUE(world.Drive([&] { return world.Count("POST", "/UserScores/NewScoresBaseContentful") == 1; }));
    world.Settle();
    ASSERT_EQ(session.GetCoreGameModel()->WaitingToPostScores().size(), 1u);
    // Puts a preference there on purpose, so that its absence after the sign-out shows that the
    // preferences were cleared.
    ScenesManager::SetRecentPanel("Training");
    // The identity service does not answer the logout: the device forgets the trainee anyway.
    world.server.InjectFault("GET", "/v2/logout", devserver::Fault{.status = 500, .times = 1});

    session.LogoutByUser();
    ASSERT_TRUE(world.Drive([&] { return world.ActiveScene() == "Login"; }));
    // The first post failed with the 500 and the second was sent on the way out. The queue has to
    // be posted while the trainee's token still works and before the reset deletes the data.
    EXPECT_EQ(world.Count("POST", "/UserScores/NewScoresBaseContentful"), 2u) << "posted before the reset";
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Log, "every queued record was posted"));
    EXPECT_TRUE(DataFolderIsEmpty(world.DataFolder()));
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("RecentPanel"));
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("languageCode"));
    EXPECT_FALSE(SessionWorld::Session().IsEssentialDataWasLoaded());
    EXPECT_TRUE(SessionWorld::Session().GetLoginModel().RefreshToken.empty());
}

// Cache saves still waiting for the disk when the trainee signs out go with the data folder:
// none lands after the reset and brings the previous trainee's data back.
TEST_F(SessionEndToEnd, CacheSavesStillWaitingAtASignOutLeaveNothingOfThemAfterIt)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    auto& session = SessionWorld::Session();
    auto* writes = platform::WriteBehind::Current();
    ASSERT_NE(writes, nullptr);
    // Empties the writer first, so that only the writes queued below are ahead of the model saves.
    ASSERT_TRUE(writes->Flush());
    const std::string data = world.DataFolder();
    // Enough ahead of the model saves that they still wait when the reset runs.
    const auto big = std::make_shared<const platform::Bytes>(512 * 1024, uint8_t{'x'});
    // 40 files of 512 KiB make 20 MiB to write, while the shared pointer keeps a single buffer in
    // memory.
    for (int n = 0; n < 40; ++n)
        writes->Write(data + "/ahead/" + std::to_string(n), big, "Cannot save ahead: ");
    ASSERT_TRUE(session.GetBadgesModel()->SaveData());
    ASSERT_TRUE(session.GetAskVoxlaModel()->SaveData());
    // Confirms that the save is still waiting at this point. Had it already reached the disk, the
    // sign-out would be deleting an ordinary file and the case in question would not arise.
    EXPECT_NE(writes->Pending(session.GetAskVoxlaModel()->AskVoxlaFilePath), nullptr);

    session.LogoutByUser();
    ASSERT_TRUE(world.Drive([&] { return world.ActiveScene() == "Login"; }));
    // Lets anything still queued land before the folder is listed, so a write that outlived the
    // reset would be found.
    ASSERT_TRUE(writes->Flush());
    // Only work not yet posted may wait in the trainee's queue files.
    auto left = FilesLeft(data);
    std::erase_if(left, [](const std::string& file) { return file.starts_with("uploadQueues/"); });
    EXPECT_EQ(left, std::vector<std::string>{});
}

TEST_F(SessionEndToEnd, ASignOutWithoutNetworkResetsAtOnceAndCountsWhatCouldNotBePosted)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    auto& session = SessionWorld::Session();
    world.server.InjectFault("POST", "/UserScores/NewScoresBaseContentful",
                             devserver::Fault{.status = 500, .times = 1});
    session.AddTrainingScores({AScore(1001), AScore(1010)});
    ASSERT_TRUE(world.Drive([&] { return world.Count("POST", "/UserScores/NewScoresBaseContentful") == 1; }));
    world.Settle();

    // Holds for the rest of the test, so the sign-out and the return to Login both run without a
    // network.
    platform::Reachability offline(platform::NetworkReachability::NotReachable);
    // The files are listed right after this call, with no frames driven in between, so offline the
    // reset has to be complete when it returns.
    session.OnUserLoggedOut();
    // Only the trainee's queues stay.
    auto left = FilesLeft(world.DataFolder());
    // The list is sorted, and pendingUploads comes before playActivity, which makes the two
    // positions fixed.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0].starts_with("uploadQueues/pendingUploads-")) << left[0];
    EXPECT_TRUE(left[1].starts_with("uploadQueues/playActivity-")) << left[1];
    // The two scores and the play activity the sign-out itself recorded.
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning,
                                             "Sign-out: 3 records could not be posted; they wait for this "
                                             "trainee's next sign-in"));
    ASSERT_TRUE(world.Drive([&] { return world.ActiveScene() == "Login"; }));
    // Still the one post that failed before going offline: nothing was tried without a network.
    EXPECT_EQ(world.Count("POST", "/UserScores/NewScoresBaseContentful"), 1u);
}

TEST_F(SessionEndToEnd, WorkQueuedWhenARefusedRenewalSignsOutWaitsForTheTraineesNextSignIn)
{
    ASSERT_TRUE(world.StartToAllLoaded());
    auto& session = SessionWorld::Session();
    const char* scores = "/UserScores/NewScoresBaseContentful";
    const char* feedback = "/UserFeedbacks";
    const char* activity = "/v3/Performances/Activity";
    // Nothing the trainee produces reaches the backend from now on.
    for (const char* path : {scores, feedback, activity})
        world.server.InjectFault("POST", path, devserver::Fault{.status = 500});
    session.AddTrainingScores({AScore(1001)});
    session.GetCoreGameModel()->AddUserFeedback(2, "game-a");
    // Both posts have to have been tried and refused before the sign-out, so that the work is
    // known to be in the queue and not on its way.
    ASSERT_TRUE(
        world.Drive([&] { return world.Count("POST", scores) == 1 && world.Count("POST", feedback) == 1; }));
    world.Settle();

    // A refusal of the credentials, which signs the trainee out without a choice. The 401s that
    // start the renewal come from the next call.
    world.server.InjectFault(
        "POST", "/oauth/token",
        devserver::Fault{.status = 400, .body = R"({"error":"invalid_grant"})", .times = 1});
    TwoRequestsMeet401(world);
    ASSERT_TRUE(world.Drive([&] { return world.ActiveScene() == "Login"; }, 20));
    auto left = FilesLeft(world.DataFolder());
    ASSERT_EQ(left.size(), 2u) << "the trainee's queues, and nothing else";
    for (const auto& file : left) {
        EXPECT_TRUE(file.starts_with("uploadQueues/")) << file;
        // The user id must not be readable from the file names that stay on the device after the
        // sign-out.
        EXPECT_EQ(file.find(devserver::SampleWorld::kUserId), std::string::npos) << "named by a digest";
    }

    // The faults on the three paths have no limit on their uses. They must go before the same
    // trainee signs in again, or the queues would fail once more.
    world.server.ClearFaults();
    world.server.ClearRequests();
    ASSERT_TRUE(world.StartToAllLoaded());
    ASSERT_TRUE(world.Drive([&] {
        return world.Count("POST", scores) == 1 && world.Count("POST", feedback) == 1 &&
               SessionWorld::Session().GetPerformanceModel()->ActivityRecords().empty();
    }));
    auto posted = nlohmann::json::parse(world.server.Requests("POST", scores)[0].body);
    // One score, so the queue was posted once and the failed attempt of the earlier run did not
    // leave it there twice.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["GameID"], 1001);
    EXPECT_EQ(nlohmann::json::parse(world.server.Requests("POST", feedback)[0].body)["ExternalGameId"],
              "game-a");
    // A post may carry an empty list, so it is enough that one of them holds records.
    bool activityPosted = false;
    for (const auto& post : world.server.Requests("POST", activity))
        activityPosted |= !nlohmann::json::parse(post.body).empty();
    EXPECT_TRUE(activityPosted) << "the play activity of the run that was signed out";
    world.Settle();
    // Once posted, the queue files are removed as well and the folder stays behind empty.
    EXPECT_TRUE(FilesLeft(world.DataFolder() + "/uploadQueues").empty());
}

TEST_F(SessionEndToEnd, APilotCompanyWithoutAnArchiveBaseLoadsItsFirstModuleThroughTheRestRoad)
{
    world.SetCompany("CustomAssetURLBase", "");
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded()) << "all data loaded, so queued work is posted";
    auto module = SessionWorld::Session().GetCoreGameModel()->CurrentTrainingModule();
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->DownloadContentDone);
    EXPECT_FALSE(module->TrainingSessions.empty());
    // The finished module looks the same whichever way it was loaded. One call here and none for
    // the archive show which road was taken.
    EXPECT_EQ(world.Count("GET", "/v2/Modules/GetTrainingData"), 1u);
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 0u);
}

TEST_F(SessionEndToEnd, TheDownloadPopupHoldsTheFailedStepAndItsRetryRunsIt)
{
    // Two failures: the first load and the first retry. The second retry is the third request and
    // succeeds, which gives the count of 3 at the end.
    world.server.InjectFault("GET", "/v3/Badges/User", devserver::Fault{.status = 500, .times = 2});
    ASSERT_TRUE(world.StartToMain());
    auto* popup = engine::FindObjectOfType<RetryDownloadPopup>();
    ASSERT_NE(popup, nullptr);
    // HasRetry tells that the failed step's action is held, the alpha that the popup has finished
    // fading in; the tap needs both.
    ASSERT_TRUE(
        world.Drive([&] { return popup->HasRetry() && popup->_retryPopupCanvasGroup->alpha() == 1; }));
    EXPECT_FALSE(SessionWorld::Session().GetBadgesModel()->DownloadDone);
    EXPECT_FALSE(SessionWorld::Session().IsAllDataWasLoaded()) << "the last step waits for the badges";

    engine::testing::UiDriver ui(*world.driver);
    ASSERT_TRUE(ui.Tap("RetryDownloadPopup/Popup/Retry"));
    // The retry fails once more and shows the popup again; the second retry gets through.
    ASSERT_TRUE(world.Drive([&] { return world.Count("GET", "/v3/Badges/User") == 2; }));
    // Shown again: right after the tap the fading popup still reads fully opaque.
    ASSERT_TRUE(world.Drive([&] {
        return popup->_retryPopupCanvasGroup->blocksRaycasts() && popup->_retryPopupCanvasGroup->alpha() == 1;
    }));
    // As a trainee would, once the popup shown again has settled.
    world.Settle();
    ASSERT_TRUE(ui.Tap("RetryDownloadPopup/Popup/Retry"));
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    EXPECT_EQ(world.Count("GET", "/v3/Badges/User"), 3u);
    // After a retry that succeeds the popup must let touches through again, or it would block the
    // scene beneath it.
    EXPECT_FALSE(popup->_retryPopupCanvasGroup->blocksRaycasts());
}

TEST_F(SessionEndToEnd, PauseKeepsThePlayActivityResumeRestartsTheClockAndQuitSavesTheCore)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    auto& session = SessionWorld::Session();
    auto performance = session.GetPerformanceModel();
    const size_t before = performance->ActivityRecords().size();
    // 3.5 seconds make a time of at least 3 whether or not the record keeps the fraction.
    world.driver->Advance(3.5);
    world.driver->engine().SendApplicationPause(true);
    ASSERT_EQ(performance->ActivityRecords().size(), before + 1);
    EXPECT_GE(performance->ActivityRecords().back().TimePlayed, 3);
    EXPECT_TRUE(std::filesystem::exists(performance->PerformanceFilePath()));
    world.driver->engine().SendApplicationPause(false);
    // The clock starts again at the resume, so the seconds already put into a record are not
    // counted a second time.
    EXPECT_EQ(session.TotalSecondsOpenApp(), 0);

    const std::string core = world.DataFolder() + "/combinedModules/coreGame.zarvo";
    // Removed first, so that the file found afterwards can only come from the save at quit. It is
    // checked without driving further frames, so it has to be on disk when Quit returns.
    std::filesystem::remove(core);
    world.driver->engine().Quit();
    EXPECT_TRUE(std::filesystem::exists(core));
}

TEST_F(SessionEndToEnd, TheNetworkComingBackRestartsAnInterruptedModuleDownload)
{
    world.server.InjectFault("GET", devserver::SampleWorld::ModuleArchivePath(),
                             devserver::Fault{.status = 500, .times = 1});
    ASSERT_TRUE(world.StartToMain());
    auto* popup = engine::FindObjectOfType<RetryDownloadPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(world.Drive([&] { return popup->HasRetry(); })) << "the archive failure offers a retry";
    world.Settle();
    auto& session = SessionWorld::Session();
    // After the failure the chain stays on this step and does not fall back to None, so a later
    // reload can take it up from there.
    EXPECT_EQ(session.Step(), Step::LoadTrainingModuleData);
    EXPECT_FALSE(session.GetCoreGameModel()->IsDownloadCurrentModuleDone());

    // The connectivity service reports the network back: the session reloads the module.
    InternetConnectionService::Instance()->OnInternetReachableChange.Raise(true);
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    // The failed download and the restarted one. The popup's retry was not tapped, so the second
    // came from the network event.
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 2u);
}

TEST_F(SessionEndToEnd, APilotCompanyWithoutAModuleStopsAfterItsEssentialDataAndNothingIsPostedOffline)
{
    world.EditBasicInfo(
        [](nlohmann::json& info) { info["TrainingPrograms"][0]["Modules"] = nlohmann::json::array(); });
    ASSERT_TRUE(world.StartToMain());
    auto& session = SessionWorld::Session();
    ASSERT_TRUE(world.Drive([&] { return session.IsEssentialDataWasLoaded(); }));
    world.Settle();
    // Without a module the chain stops here and logs a warning. The empty module list must not
    // leave it waiting on a download that never begins.
    EXPECT_EQ(session.Step(), Step::None);
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning, "no module to load at start"));

    platform::Reachability offline(platform::NetworkReachability::NotReachable);
    // Offline the call reports false, so a caller can tell that no posting was begun.
    EXPECT_FALSE(session.SyncUserData());
}

// A badge picture answered 401 fails that download as a malformed answer does: no renewal, no
// sign-out.
TEST_F(SessionEndToEnd,
       AMalformedBadgesTasksOrPerformanceAnswerOrABadgePicture401OffersTheRetryAndNeverSignsOut)
{
    struct Case {
        const char* name;
        std::string path;
        devserver::Fault fault;
    };
    // The status is 200, so the failure comes from reading the body and not from the HTTP code. It
    // is used up after one request, which lets the retry succeed.
    const auto malformed = [](const char* body) {
        return devserver::Fault{.status = 200, .body = body, .times = 1};
    };
    const Case cases[] = {
        {"badges", "/v3/Badges/User", malformed("<html><body>Service unavailable</body></html>")},
        {"performance", "/v4/Performances/UserPerformances", malformed("{\"OverallScore\":")},
        {"tasks", "/v4/User/" + std::string(devserver::SampleWorld::kUserId) + "/Tasks",
         malformed("[{\"TaskId\": }]")},
        {"a badge picture 401", "/sp/pbadge1/h50/opener.png",
         devserver::Fault{.status = 401, .body = "Unauthorized", .times = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionWorld one;
        // Set for each row, because the tasks row needs a company whose tasks are loaded.
        one.SetCompany("ShowMissions", true);
        one.server.InjectFault("GET", c.path, c.fault);
        // Three whole sign-ins and loads: generous waits for a busy machine.
        one.StartRun();
        ASSERT_TRUE(one.Drive([&] { return one.ActiveScene() == "Main"; }, 60));
        // Held by a handle: a sign-out would take the popup away with its scene.
        engine::Ref<RetryDownloadPopup> popup(engine::FindObjectOfType<RetryDownloadPopup>());
        ASSERT_TRUE(popup);
        // The handle is tested first in each pass, as it may turn empty while waiting if the popup
        // is destroyed with its scene.
        ASSERT_TRUE(one.Drive(
            [&] { return popup && popup->HasRetry() && popup->_retryPopupCanvasGroup->alpha() == 1; }, 60));
        one.Settle();
        EXPECT_EQ(one.ActiveScene(), "Main");
        EXPECT_TRUE(std::filesystem::exists(one.TokenFile())) << "still signed in";
        EXPECT_EQ(one.Count("GET", "/authorize"), 1u) << "no sign-out sent the trainee to the sign-in page";
        EXPECT_EQ(one.Count("POST", "/oauth/token"), 1u) << "only the sign-in asked for a token";
        // Asks for exactly one request, even for the picture's 401: that answer must not bring on
        // a renewal followed by a second try.
        EXPECT_EQ(one.Count("GET", c.path), 1u) << "nothing is asked again before the retry";

        engine::testing::UiDriver ui(*one.driver);
        ASSERT_TRUE(ui.Tap("RetryDownloadPopup/Popup/Retry"));
        ASSERT_TRUE(one.DriveUntilAllLoaded(60));
        EXPECT_EQ(one.Count("GET", c.path), 2u);
    }
}

TEST_F(SessionEndToEnd, AnUnreadableProfileAnswerAtTheFirstStartEndsOnTheRetryPopupWhoseRetryLoadsIt)
{
    // 200000 arrays nested in one another, 400000 characters of valid JSON. A reader that calls
    // itself for each level could use up its stack here.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    struct Case {
        const char* name;
        std::string body;
        const char* contentType;
    };
    // The rows fail in different ways. Some are not JSON at all, others parse but have the wrong
    // shape, such as an array where the profile object belongs. In the last row 1e400 is beyond
    // the range of a double and the version is beyond a 64-bit integer.
    const Case cases[] = {
        {"not JSON", R"({"UserProfile": {"Company": )", "application/json"},
        {"empty", "", "application/json"},
        {"HTML", "<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html"},
        {"a root string", R"("the profile")", "application/json"},
        {"deep arrays", deep, "application/json"},
        {"containers swapped", R"({"UserProfile": [1, 2], "TrainingPrograms": {}, "Task0": []})",
         "application/json"},
        {"huge numbers",
         R"({"UserProfile": {"Id": 1e400, "Company": {"DataVersion": 99999999999999999999999999}}})",
         "application/json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionWorld one;
        // Good for one request, so the same start gets the real profile when the popup's retry
        // asks again.
        one.server.InjectFault(
            "GET", "/v3/Users/UserInfo",
            devserver::Fault{.status = 200, .body = c.body, .contentType = c.contentType, .times = 1});
        one.StartRun();
        ASSERT_TRUE(one.Drive([&] { return one.ActiveScene() == "Main"; }, 60));
        engine::Ref<RetryDownloadPopup> popup(engine::FindObjectOfType<RetryDownloadPopup>());
        ASSERT_TRUE(popup);
        ASSERT_TRUE(one.Drive(
            [&] { return popup && popup->HasRetry() && popup->_retryPopupCanvasGroup->alpha() == 1; }, 30))
            << "the failed profile load ends on its retry popup";
        // The bad answer must not be taken for an empty but valid profile: the essential data
        // stays unloaded, and nothing asks again until the retry is tapped.
        EXPECT_FALSE(SessionWorld::Session().IsEssentialDataWasLoaded());
        EXPECT_EQ(one.Count("GET", "/v3/Users/UserInfo"), 1u);

        engine::testing::UiDriver ui(*one.driver);
        ASSERT_TRUE(ui.Tap("RetryDownloadPopup/Popup/Retry"));
        ASSERT_TRUE(one.Drive([] { return SessionWorld::Session().IsEssentialDataWasLoaded(); }, 60));
        EXPECT_EQ(one.Count("GET", "/v3/Users/UserInfo"), 2u);
        EXPECT_EQ(one.Count("GET", "/authorize"), 1u) << "never signed out";
    }
}
