/*
 * Runs the whole local backend, with its identity service, sample data and archives, over loopback
 * HTTP and checks what a client gets back. Most tests share a fixture that starts a server,
 * installs the backend and signs in through authorisation and code exchange. The bearer token from
 * that sign-in belongs to one trainee, and the 401 and 403 checks turn on it. Some tests also read
 * or change the backend object directly, to compare its state with its answers. Tests outside the
 * fixture set up their own server, for another trainee or to check the order of reserving,
 * installing and starting.
 */
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "devserver/SampleWorld.h"
#include "platform/crypto/Crypto.h"
#include "platform/zip/ZipArchive.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

using devserver::LocalBackend;
using devserver::SampleWorld;
using nlohmann::json;

namespace {

class LocalBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server must run first: Install builds media addresses from its port and throws
        // std::logic_error without one.
        server.Start();
        backend = LocalBackend::Install(server, {});
    }
    // The backend is declared after the server and so destroyed before it. Stopping here keeps a
    // late request from reaching routes whose backend is gone.
    void TearDown() override { server.Stop(); }
    httplib::Client Client() { return httplib::Client("127.0.0.1", server.port()); }

    // An access token from a whole sign-in: authorisation with PKCE, then the code exchange.
    std::string SignIn()
    {
        // Only the challenge derived from this goes out with the authorisation; the verifier
        // itself follows in the exchange, which ties both requests to one client.
        const std::string verifier = platform::Crypto::RandomToken();
        const auto& o = backend->identity().options();
        auto authorized = Client().Get(
            "/authorize?response_type=code&client_id=" + o.clientId + "&redirect_uri=" + o.redirectUri +
            "&state=st&code_challenge=" + platform::Crypto::PkceChallenge(verifier) +
            "&code_challenge_method=S256");
        // ASSERT macros need a function returning void, so a refused step comes back as an empty
        // token that the caller can check.
        if (!authorized || authorized->status != 302)
            return {};
        std::string location = authorized->get_header_value("Location");
        auto at = location.find("code=");
        std::string code = location.substr(at + 5, location.find('&', at) - at - 5);
        json exchange = {{"grant_type", "authorization_code"}, {"client_id", o.clientId},
                         {"client_secret", o.clientSecret},    {"code", code},
                         {"redirect_uri", o.redirectUri},      {"code_verifier", verifier}};
        auto tokens = Client().Post("/oauth/token", exchange.dump(), "application/json");
        if (!tokens || tokens->status != 200)
            return {};
        return json::parse(tokens->body).value("access_token", "");
    }

    // Whether the bytes open as an archive with this password and every entry reads.
    static bool OpensWith(const std::string& bytes, const std::string& password)
    {
        std::string path = ::testing::TempDir() + "local-backend-archive.zip";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before OpenFile reads it. Each call overwrites the same file.
        std::ofstream(path, std::ios::binary) << bytes;
        std::string error;
        auto zip = platform::ZipArchive::OpenFile(path, password, &error);
        // An archive without entries counts as not opened, since the loop below would otherwise
        // have nothing to fail on.
        if (!zip || zip->Entries().empty())
            return false;
        // The directory of a zip can usually be listed without its password, so opening alone
        // proves little. A wrong password shows when an entry is decrypted, hence every entry is
        // read and its bytes dropped.
        for (size_t i = 0; i < zip->Entries().size(); ++i)
            if (!zip->ReadEntry(i, [](std::span<const uint8_t>) { return platform::Status::Ok(); }))
                return false;
        return true;
    }

    // A member of the game's progress record, or -1 when the progress has no such game.
    static int GameMember(const json& progress, long long gameId, const char* member)
    {
        // Goes down through programmes, modules, sessions and games in order and stops at the
        // first match, so a game held in two sessions is read from the earlier one.
        for (const auto& program : progress["ProgramsInProgress"])
            for (const auto& module : program["ModulesInProgress"])
                for (const auto& session : module["SessionProgresses"])
                    for (const auto& game : session["GameProgresses"])
                        if (game["GameId"] == gameId)
                            return game[member].get<int>();
        return -1;
    }
    // The pilot trainee's progress as the backend answers it.
    json PilotProgress(const httplib::Headers& bearer)
    {
        // Asks the server anew on each call, so a test that posts something sees the state after
        // that post.
        auto res =
            Client().Get("/v3/UserProgress/Progress?userGuid=dev-trainee&isContentfulStyle=False", bearer);
        return res && res->status == 200 ? json::parse(res->body) : json::object();
    }

    devserver::DevServer server;
    std::unique_ptr<LocalBackend> backend;
};

} // namespace

TEST_F(LocalBackendTest, ASignedInTokenGetsTheSampleTraineesBasicInformation)
{
    std::string token = SignIn();
    ASSERT_FALSE(token.empty());
    httplib::Headers bearer{{"Authorization", "Bearer " + token}};

    auto info = Client().Get("/v3/Users/UserInfo", bearer);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->status, 200) << info->body;
    EXPECT_EQ(json::parse(info->body)["UserProfile"]["ExtUserId"], SampleWorld::kUserId);
    // The object and its HTTP answer must name the same trainee.
    EXPECT_EQ(backend->TraineeId(), SampleWorld::kUserId);

    // The identity service speaks of the same trainee.
    auto identity = Client().Get("/userinfo", bearer);
    ASSERT_EQ(identity->status, 200);
    EXPECT_EQ(json::parse(identity->body)["sub"], SampleWorld::kUserId);

    // Four ways to lack a usable token: no header, a token that was never issued, the right token
    // under another scheme, and the right token with no scheme at all.
    for (const std::string& other :
         {std::string(), std::string("Bearer not-issued"), "Basic " + token, token}) {
        httplib::Headers headers;
        if (!other.empty())
            headers.emplace("Authorization", other);
        EXPECT_EQ(Client().Get("/v3/Users/UserInfo", headers)->status, 401) << "header: " << other;
    }
    // The backend's bearer check follows the identity service's time, so moving that one clock is
    // enough to expire the token for both.
    backend->identity().AdvanceTime(backend->identity().options().accessTokenSeconds + 1);
    EXPECT_EQ(Client().Get("/v3/Users/UserInfo", bearer)->status, 401) << "an expired token";
}

TEST_F(LocalBackendTest, ExpiringOnDemandRefusesEveryAccessTokenUntilARenewal)
{
    // Two tokens, so that the test shows the expiry reaching each of them and not just the latest.
    const std::string first = SignIn();
    const std::string second = SignIn();
    ASSERT_FALSE(first.empty());
    // Issued before the expiry on purpose: a token issued afterwards could not show that refresh
    // tokens survive it.
    const std::string refresh = backend->identity().IssueRefreshToken();
    for (const auto& token : {first, second})
        ASSERT_EQ(Client().Get("/v3/Users/UserInfo", {{"Authorization", "Bearer " + token}})->status, 200);

    backend->ExpireAccessTokens();
    for (const auto& token : {first, second})
        EXPECT_EQ(Client().Get("/v3/Users/UserInfo", {{"Authorization", "Bearer " + token}})->status, 401);

    const auto& o = backend->identity().options();
    json renewal = {{"grant_type", "refresh_token"},
                    {"client_id", o.clientId},
                    {"client_secret", o.clientSecret},
                    {"refresh_token", refresh}};
    auto renewed = Client().Post("/oauth/token", renewal.dump(), "application/json");
    ASSERT_EQ(renewed->status, 200) << "refresh tokens outlive the expiry";
    const std::string fresh = json::parse(renewed->body).value("access_token", "");
    EXPECT_EQ(Client().Get("/v3/Users/UserInfo", {{"Authorization", "Bearer " + fresh}})->status, 200);
    // A renewal brings a new token into use and does not revive the expired ones.
    EXPECT_EQ(Client().Get("/v3/Users/UserInfo", {{"Authorization", "Bearer " + first}})->status, 401);
}

TEST_F(LocalBackendTest, TheModuleArchiveAndTheTasksAnswerWithTheDevelopmentPassword)
{
    ASSERT_FALSE(std::string(LocalBackend::kDevelopmentArchivePassword).empty());
    EXPECT_EQ(backend->ArchivePassword(), LocalBackend::kDevelopmentArchivePassword);

    auto archive = Client().Get(SampleWorld::ModuleArchivePath());
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->status, 200);
    EXPECT_TRUE(OpensWith(archive->body, backend->ArchivePassword()));
    // The counter-check for the line above: it shows that OpensWith really depends on the
    // password.
    EXPECT_FALSE(OpensWith(archive->body, "not-the-password"));

    std::string user = SampleWorld::kUserId;
    const httplib::Headers bearer{{"Authorization", "Bearer " + SignIn()}};
    auto tasks = Client().Get("/v4/User/" + user + "/Tasks", bearer);
    ASSERT_EQ(tasks->status, 200);
    auto list = json::parse(tasks->body);
    ASSERT_TRUE(list.is_array());
    ASSERT_FALSE(list.empty());

    // The path is asked of the backend because it depends on the trainee; it is empty for one
    // whose company has no tasks.
    auto tasksArchive = Client().Get(backend->TasksArchivePath());
    ASSERT_EQ(tasksArchive->status, 200);
    EXPECT_TRUE(OpensWith(tasksArchive->body, backend->ArchivePassword()));

    // Every route set is there (progress, subscriptions, badges, performance, learning, notes),
    // behind the bearer check.
    for (const std::string& path :
         {"/v3/UserProgress/Progress?userGuid=" + user + "&isContentfulStyle=False",
          "/PackageSubscriptions/GetByUser?userExternalId=" + user + "&isContentfulStyle=False",
          "/v3/BadgeUnlocks?userId=" + user + "&isContentfulStyle=False",
          "/v4/Performances/UserPerformances?userId=" + user + "&currentModuleId=-1",
          "/v3/ActiveLearning/GetLearningModules?userGuid=" + user, "/v3/User/" + user + "/Notes",
          "/v4//User/" + user + "/Notes/10",
          "/v4/Modules/GetTrainingData?userGuid=" + user + "&moduleId=10"}) {
        // Each path is requested twice. The 200 shows that the route exists, and the 401 without a
        // token shows that the first answer was not simply open to everyone. The double slash in
        // "/v4//User/" is sent as it stands, and the route has to match it.
        auto res = Client().Get(path, bearer);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path << " " << res->body;
        EXPECT_EQ(Client().Get(path)->status, 401) << path;
    }
    auto post = Client().Post("/UserScores/NewScoresBaseContentful?userId=" + user, "[]", "application/json");
    EXPECT_EQ(post->status, 401);
    EXPECT_TRUE(backend->progress().Scores(user).empty()) << "a refused post changes nothing";
}

// The app copies mission and task state from the progress answer into the content of the same
// content id: the sample's answer speaks of the pilot module's missions and task 0 with the
// content's own texts, so a run shows the backend's state and loses no name.
TEST_F(LocalBackendTest, ThePilotProgressCarriesTheMissionsOfItsContent)
{
    const httplib::Headers bearer{{"Authorization", "Bearer " + SignIn()}};
    json progress = PilotProgress(bearer);
    // Module 10 is the content side of the comparison; the progress fetched above is the state
    // side. Both are asked for with the same token, so they describe one trainee.
    auto training = Client().Get(
        "/v4/Modules/GetTrainingData?userGuid=" + std::string(SampleWorld::kUserId) + "&moduleId=10", bearer);
    ASSERT_TRUE(training);
    ASSERT_EQ(training->status, 200);
    json missions = json::parse(training->body)["alx"];
    // Without this an empty list would skip the loop below and the test would pass without
    // comparing anything.
    ASSERT_FALSE(missions.empty());
    ASSERT_TRUE(progress["MissionsProgress"].is_array());
    // Finds the item with the same content id and returns a copy, or a null value when there is
    // none, which the is_object checks catch. The search runs from content to progress, so a
    // mission that only the progress has is not reported.
    auto counterpart = [](const json& list, const json& of) {
        for (const auto& item : list)
            if (item["ContentfulId"] == of["ContentfulId"])
                return item;
        return json();
    };
    for (const auto& mission : missions) {
        // Adds the mission's content id to any failure inside the loop, as the name checks alone
        // would not say which mission they concern.
        SCOPED_TRACE(mission["ContentfulId"].dump());
        json held = counterpart(progress["MissionsProgress"], mission);
        ASSERT_TRUE(held.is_object());
        EXPECT_EQ(held["Name"], mission["Name"]);
        for (const auto& task : mission["tasks"]) {
            json heldTask = counterpart(held["tasks"], task);
            ASSERT_TRUE(heldTask.is_object()) << task["ContentfulId"];
            EXPECT_EQ(heldTask["TaskName"], task["TaskName"]);
            EXPECT_EQ(heldTask["TaskId"], task["TaskId"]);
        }
    }
    // Task 0 is checked apart from the missions: its content comes with the user information and
    // not with the module.
    auto info = json::parse(Client().Get("/v3/Users/UserInfo", bearer)->body);
    const json& task0 = progress["Task0Progress"];
    EXPECT_EQ(task0["ContentfulId"], info["Task0"]["ContentfulId"]);
    EXPECT_EQ(task0["TaskName"], info["Task0"]["TaskName"]);
    EXPECT_EQ(task0["Description"], info["Task0"]["Description"]);
}

TEST_F(LocalBackendTest, MediaArchivesTheProbeAndTheIdentityRoutesStayOpen)
{
    for (const std::string& path :
         {SampleWorld::ModuleArchivePath(), backend->TasksArchivePath(), std::string("/NetworkHelper/ping"),
          std::string("/sp/prog1/h1/programme.png"), std::string("/sp/prog1/h1/programme.png?fm=jpg&q=50")}) {
        // Sent without a bearer header, so a 200 means that the path is open. The picture is asked
        // for with and without image options, which must not change whether it is found.
        auto res = Client().Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
    }
    // The identity routes answer for themselves: no token is a 401 of the service, a bad body a 400.
    EXPECT_EQ(Client().Get("/userinfo")->status, 401);
    EXPECT_EQ(Client().Post("/oauth/token", "not json", "application/json")->status, 400);
}

TEST_F(LocalBackendTest, AMediumItDoesNotHoldIsNotFoundAndAnUnknownRouteStaysBehindTheBearerCheck)
{
    // Media carry no token: a refusal would read as the trainee's credentials being refused.
    for (const char* path :
         {"/sp/gone/h0/missing.png", "/sp/prog1/h1/other.png?fm=jpg&q=50", "/fd/unknown.pdf"}) {
        auto res = Client().Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    // The token is checked before the route is looked up, so an unknown path without a token gives
    // 401 and not 404.
    EXPECT_EQ(Client().Get("/v9/Nothing/Here")->status, 401);
    // The folder opens a path, not the file ending: the missing .png files above give 404, this
    // one 401.
    EXPECT_EQ(Client().Get("/spare.png")->status, 401) << "outside every media folder";
}

TEST(LocalBackend, NeedsAStartedServerForItsMediaAddresses)
{
    devserver::DevServer server;
    // Neither Start nor Reserve has run, so there is no port to put into the addresses.
    EXPECT_THROW(LocalBackend::Install(server, {}), std::logic_error);
}

TEST_F(LocalBackendTest, PostedScoresChangeOnlyTheirOwnTraineesProgress)
{
    const httplib::Headers bearer{{"Authorization", "Bearer " + SignIn()}};
    auto answered = [&](long long gameId) {
        return GameMember(PilotProgress(bearer), gameId, "ProgressStatus");
    };
    auto post = [&](const std::string& user, long long gameId, bool passed) {
        // The outer braces are the array's list and the next ones a single object, so one score is
        // posted. RawScore stays 3 whether or not the game is passed, which leaves IsGamePassed as
        // the only thing that can move the status.
        json scores = json::array({{{"GameID", gameId}, {"IsGamePassed", passed}, {"RawScore", 3}}});
        return Client()
            .Post("/UserScores/NewScoresBaseContentful?userId=" + user, bearer, scores.dump(),
                  "application/json")
            ->status;
    };
    // The status only climbs: 0 before any score, 1 after a failed one, 2 after a pass, and still
    // 2 after another failure. The order of the posts matters, since each expectation builds on
    // the one before.
    ASSERT_EQ(answered(1001), 0);
    ASSERT_EQ(post("dev-trainee", 1001, false), 200);
    EXPECT_EQ(answered(1001), 1) << "a score that did not pass still counts as played";
    ASSERT_EQ(post("dev-trainee", 1001, true), 200);
    EXPECT_EQ(answered(1001), 2);
    ASSERT_EQ(post("dev-trainee", 1001, false), 200);
    EXPECT_EQ(answered(1001), 2) << "a later failure keeps the pass";

    // The token is the pilot trainee's: the other trainee's data stays out of its reach.
    EXPECT_EQ(post("dev-trainee-zh", 2001, true), 403);
    // Read from the backend object, because this token gets a 403 when it asks for the other
    // trainee's progress.
    EXPECT_EQ(GameMember(backend->progress().Progress("dev-trainee-zh"), 2001, "ProgressStatus"), 0);
    // The last path spells the hyphens as %2D. It decodes to the same trainee id, so the ownership
    // check has to compare the decoded text or the request would slip past it.
    for (const std::string& path :
         {std::string("/v3/UserProgress/Progress?userGuid=dev-trainee-zh&isContentfulStyle=False"),
          std::string("/v4/User/dev-trainee-zh/Tasks"), std::string("/v4//User/dev%2Dtrainee%2Dzh/Notes/20")})
        EXPECT_EQ(Client().Get(path, bearer)->status, 403) << path;
    // The trainee is named in the body here, not in the path or the query, and the ownership check
    // must look there as well.
    const std::string foreignProcess = R"({"moduleId": 20, "userId": "dev-trainee-zh"})";
    EXPECT_EQ(
        Client()
            .Post("/v2/UserModuleProcesses/AddModuleProcess", bearer, foreignProcess, "application/json")
            ->status,
        403);
}

TEST(LocalBackendTrainee, TheFoundationTraineeSignsInInTheChineseRegion)
{
    devserver::DevServer server;
    server.Start();
    LocalBackend::Options options;
    // The trainee is fixed when the backend is installed. The fixture installs with default
    // options, so this test cannot use it and repeats the sign-in by hand.
    options.trainee = "dev-trainee-zh";
    auto backend = LocalBackend::Install(server, options);
    httplib::Client client("127.0.0.1", server.port());

    const std::string verifier = platform::Crypto::RandomToken();
    // A reference into the backend's own options, valid only while the backend lives.
    const auto& o = backend->identity().options();
    auto authorized = client.Get("/authorize?response_type=code&client_id=" + o.clientId +
                                 "&redirect_uri=" + o.redirectUri + "&state=st&code_challenge=" +
                                 platform::Crypto::PkceChallenge(verifier) + "&code_challenge_method=S256");
    ASSERT_EQ(authorized->status, 302);
    std::string location = authorized->get_header_value("Location");
    auto at = location.find("code=");
    json exchange = {{"grant_type", "authorization_code"},
                     {"client_id", o.clientId},
                     {"client_secret", o.clientSecret},
                     {"code", location.substr(at + 5, location.find('&', at) - at - 5)},
                     {"redirect_uri", o.redirectUri},
                     {"code_verifier", verifier}};
    auto tokens = client.Post("/oauth/token", exchange.dump(), "application/json");
    ASSERT_EQ(tokens->status, 200);
    httplib::Headers bearer{
        {"Authorization", "Bearer " + json::parse(tokens->body)["access_token"].get<std::string>()}};

    auto identity = json::parse(client.Get("/userinfo", bearer)->body);
    EXPECT_EQ(identity["sub"], "dev-trainee-zh");
    // The claim's name is an option of the identity service, so it is looked up and not written
    // out.
    EXPECT_EQ(identity[o.userMetadataClaim]["api_locale"], "zh");
    auto info = json::parse(client.Get("/v3/Users/UserInfo", bearer)->body);
    EXPECT_EQ(info["UserProfile"]["ExtUserId"], "dev-trainee-zh");
    EXPECT_EQ(info["UserProfile"]["Company"]["ProgramType"], 1);
    EXPECT_EQ(client.Get("/content/zh-CN/F1-combined.zip")->status, 200);
    EXPECT_TRUE(backend->TasksArchivePath().empty()) << "the foundation company has no tasks";
    // Needed before the function ends: the backend is the later local and is destroyed first,
    // while the server would still hold its routes.
    server.Stop();
}

TEST_F(LocalBackendTest, AFeedbackAnswerBecomesTheGamesFeedbackStatus)
{
    const httplib::Headers bearer{{"Authorization", "Bearer " + SignIn()}};
    auto feedbackOf = [&](long long gameId) {
        return GameMember(PilotProgress(bearer), gameId, "FeedbackStatus");
    };
    ASSERT_EQ(feedbackOf(1001), 0);
    // The cases run in order against one backend, and the one that changes the status comes last;
    // placed earlier, its 2 would break the expected 0 of the others. A Useful of 5 and an unknown
    // game both leave the status alone. Only the first entry spells out std::pair, which gives the
    // whole list its type.
    for (const auto& [body, expected] :
         {std::pair{
              R"({"UserId":"dev-trainee","Useful":5,"ExternalGameId":"g-choice","TrainingSessionId":100})",
              0},
          {R"({"UserId":"dev-trainee","Useful":2,"ExternalGameId":"no-such-game","TrainingSessionId":100})",
           0},
          {R"({"UserId":"dev-trainee","Useful":2,"ExternalGameId":"g-choice","TrainingSessionId":100})",
           2}}) {
        // An answer for an unknown game is accepted with 200 as well, so only the progress shows
        // whether it had an effect.
        ASSERT_EQ(Client().Post("/UserFeedbacks", bearer, body, "application/json")->status, 200) << body;
        EXPECT_EQ(feedbackOf(1001), expected) << body;
    }
}

// A client that starts with the server (as the app does after a bare connect probe) never meets a
// half-installed backend: until every route is in place the port refuses connections.
TEST(LocalBackend, APortThatAcceptsAnswersWithEveryRoute)
{
    devserver::DevServer server;
    // A port on which nothing listens at this moment, so that the client's first attempts are
    // refused.
    int port = devserver::ClosedLoopbackPort();
    std::atomic<bool> stop{false};
    std::atomic<int> refusals{0};
    std::optional<std::pair<int, std::string>> first; // read once the client has ended
    std::atomic<bool> answered{false};
    std::thread client([&] {
        while (!stop) {
            httplib::Client c("127.0.0.1", port);
            // Zero seconds and 200000 microseconds: a connection attempt gives up after 0.2
            // seconds, so the loop soon looks at the stop flag again.
            c.set_connection_timeout(0, 200000);
            if (auto answer = c.Get("/NetworkHelper/ping")) {
                // The first answer of any status ends the loop. A 404 from a server whose routes
                // are not yet in place would therefore be kept and fail the checks below, not be
                // retried away.
                first = std::make_pair(answer->status, answer->body);
                answered = true;
                return;
            }
            ++refusals;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // The client is connecting before the port is even reserved.
    while (refusals == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::unique_ptr<LocalBackend> backend;
    // EXPECT and not ASSERT: returning here would destroy a thread that has not been joined, which
    // ends the whole program.
    EXPECT_NO_THROW(backend = LocalBackend::Serve(server, port, {}));
    // Waits at least five seconds in all (5000 times one millisecond) before giving up, and not at
    // all when Serve threw and left the backend null.
    for (int i = 0; i < 5000 && backend && !answered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Ends the client's loop if no answer ever came. After the join the other thread is gone, so
    // reading the plain optional below is not a data race.
    stop = true;
    client.join();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first, 200);
    EXPECT_EQ(first->second, "pong");
    EXPECT_EQ(server.port(), port);
    server.Stop();
}

TEST(LocalBackend, AReservedPortRefusesConnectionsUntilStarted)
{
    devserver::DevServer server;
    // Fixes the port without accepting connections, so addresses can be built from BaseUrl while
    // routes are still being added.
    int port = server.Reserve();
    EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/");
    httplib::Client early("127.0.0.1", port);
    early.set_connection_timeout(1);
    EXPECT_FALSE(early.Get("/x"));
    server.Route("GET", "/x", [](const devserver::Request&) { return devserver::Response::Text("here"); });
    // Start must keep the reserved port, or every address built from BaseUrl before it would point
    // elsewhere.
    EXPECT_EQ(server.Start(), port);
    httplib::Client later("127.0.0.1", port);
    auto answer = later.Get("/x");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "here");
    server.Stop();
}
