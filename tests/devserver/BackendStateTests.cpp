/*
 * Checks that what trainees do against the local backend is kept in an SQLite state file and
 * outlives restarts, schema upgrades, unusable files and a killed process. Some tests open the
 * state classes directly. Others serve a backend inside the test process or start the devserver
 * binary as a child, sign in over HTTP, post data and read it back. The restart tests depend on
 * order: the first holder of the file must be closed or dead before the next one opens it. Scores
 * posted by the shared helper come back as a highest score of 67, which ties the posts to the
 * later reads.
 */
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "devserver/RequestLog.h"
#include "devserver/state/BackendState.h"
#include "devserver/state/StateDatabase.h"
#include "platform/crypto/Crypto.h"

#include <SQLiteCpp/Database.h>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using devserver::BackendState;
using devserver::LocalBackend;
using devserver::StateDatabase;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Gives each test its own empty folder and the path of a state file in it. The file itself is not
// created here, so a test can first put old, foreign or broken content at that path.
class StateFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders.
        folder = fs::path(::testing::TempDir()) /
                 ("backend-state-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that crashed before TearDown can leave a folder of the same name behind, and an
        // old state file in it would change what the test sees.
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = (folder / "state.sqlite").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Returns the whole file as raw bytes, so that two reads can be compared exactly. A file that
    // cannot be opened reads as an empty string.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The files of the folder other than the database and its write-ahead companions.
    std::vector<fs::path> SetAside() const
    {
        std::vector<fs::path> out;
        // Matching on the prefix leaves out the fresh state.sqlite and the test's own logs. The
        // -wal and -shm endings are skipped because SQLite may keep such files beside a database,
        // and one set-aside database should count once.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("state.sqlite.damaged-") &&
                !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
                out.push_back(entry.path());
        return out;
    }

    fs::path folder;
    std::string file;
};

// The signed-in trainee's bearer header, through a whole sign-in, and its refresh token.
struct SignedIn {
    httplib::Headers bearer;
    std::string refreshToken;
};

// Walks the authorization-code flow with PKCE: the challenge goes out with the first request, and
// the verifier it was made from goes with the code exchange. A refused step returns an empty
// SignedIn instead of failing the test, so the failure shows at the caller's first request that
// needs the bearer.
SignedIn SignIn(int port, const devserver::IdentityService::Options& o)
{
    httplib::Client client("127.0.0.1", port);
    const std::string verifier = platform::Crypto::RandomToken();
    auto authorized = client.Get("/authorize?response_type=code&client_id=" + o.clientId +
                                 "&redirect_uri=" + o.redirectUri + "&state=st&code_challenge=" +
                                 platform::Crypto::PkceChallenge(verifier) + "&code_challenge_method=S256");
    // The client does not follow redirects by default, so the 302 arrives here with its Location
    // header still readable.
    if (!authorized || authorized->status != 302)
        return {};
    const std::string location = authorized->get_header_value("Location");
    const auto at = location.find("code=");
    // Cuts the value between "code=" and the next '&'. In "?code=abc&state=st" the match is at 1
    // and the '&' at 9, so 9 - 1 - 5 = 3 characters are taken from position 6. With no '&' after
    // it, the length becomes huge and substr stops at the end of the string.
    const std::string code = location.substr(at + 5, location.find('&', at) - at - 5);
    json exchange = {{"grant_type", "authorization_code"}, {"client_id", o.clientId},
                     {"client_secret", o.clientSecret},    {"code", code},
                     {"redirect_uri", o.redirectUri},      {"code_verifier", verifier}};
    auto tokens = client.Post("/oauth/token", exchange.dump(), "application/json");
    if (!tokens || tokens->status != 200)
        return {};
    const auto body = json::parse(tokens->body);
    return {{{"Authorization", "Bearer " + body.value("access_token", "")}}, body.value("refresh_token", "")};
}

// The game's record in a progress answer, or null.
json GameOf(const json& progress, long long gameId)
{
    // A missing program list counts as empty, but a progress value that is not an object, such as
    // the null of a failed request, makes value() throw and so fails the test.
    for (const auto& program : progress.value("ProgramsInProgress", json::array()))
        for (const auto& module : program["ModulesInProgress"])
            for (const auto& session : module["SessionProgresses"])
                for (const auto& game : session["GameProgresses"])
                    if (game["GameId"] == gameId)
                        return game;
    // Callers index the result directly. On a null this yields another null, so their comparison
    // with a number fails without a crash.
    return nullptr;
}

// Three scored questions of one play of game 1001, two of them right.
json OnePlay(long long completedTime)
{
    json scores = json::array();
    // Raw scores are 1, 0, 1 out of 1 each, so a play is worth 2 of 3, or 67 percent rounded. The
    // completion time is the one field that differs between two plays, and it is what makes their
    // records distinct.
    for (int q = 1; q <= 3; ++q)
        scores.push_back({{"Id", 0},
                          {"GameCompletedTime", completedTime},
                          {"GameContentfulId", "gchoice-q" + std::to_string(q)},
                          {"IsGamePassed", true},
                          {"GameID", 1001},
                          {"RawScore", q == 2 ? 0 : 1},
                          {"MaxPossibleRawScore", 1}});
    return scores;
}

} // namespace

TEST_F(StateFolder, AFileThatCannotBeUsedIsKeptAsideWithOneLineAndANewOneIsMade)
{
    // One way a state file can be unusable: make puts the bad file at the given path, and why is
    // the text the notice must contain for it.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"text", [](const std::string& path) { std::ofstream(path) << std::string(3000, 'x'); },
         "cannot be read"},
        {"another program's database",
         [](const std::string& path) {
             SQLite::Database other(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             other.exec("CREATE TABLE photos (id INTEGER); INSERT INTO photos VALUES (1)");
         },
         "not a database of the local backend"},
        {"a newer version's",
         [](const std::string& path) {
             // The database is a temporary that is closed at the end of this statement, so the
             // changed version number is on disk before the test reads the file's bytes.
             StateDatabase::Open(path)->Write(
                 [](SQLite::Database& db) { db.exec("PRAGMA user_version = 9"); });
         },
         "newer version (schema 9)"},
        {"damaged pages",
         [](const std::string& path) {
             {
                 // The inner block closes the state before the bytes are overwritten. 200 entries
                 // of 500 characters are about 100,000 bytes, which makes the file long enough to
                 // contain the range damaged below.
                 auto state = BackendState::Open(path);
                 for (int i = 0; i < 200; ++i)
                     state->Append(BackendState::List::Activity, "t", 0, std::string(500, 'a'));
             }
             // Opening for both reading and writing keeps the existing content; an output-only
             // stream would truncate the file.
             std::fstream bytes(path, std::ios::in | std::ios::out | std::ios::binary);
             // Skips 12288 bytes and overwrites the next 16384. With SQLite's default page size of
             // 4096 that hits pages 4 to 7 and leaves the header on page 1 intact, so the file
             // still looks like a database when it is opened.
             bytes.seekp(4096 * 3);
             bytes << std::string(4096 * 4, '\xee');
         },
         "damaged"},
    };
    for (const auto& c : cases) {
        // Empties the folder for every case, because the set-aside file of the case before would
        // otherwise be counted too.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        // Must be taken before the open below, which moves the file away and puts a new database
        // in its place.
        const std::string before = Read(file);

        auto state = BackendState::Open(file);
        const std::string notice = state->SetAsideNotice();
        EXPECT_NE(notice.find(c.why), std::string::npos) << c.name << ": " << notice;
        EXPECT_EQ(notice.find('\n'), std::string::npos) << c.name;
        const auto aside = SetAside();
        // Fatal on purpose, since the lines below index the first element.
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_NE(notice.find(aside[0].string()), std::string::npos) << c.name << ": " << notice;
        EXPECT_EQ(Read(aside[0]), before) << c.name << ": kept as it was";

        // The new database works and is kept.
        state->Put(BackendState::Entry::ProfileFlag, "t", "FirstTimePlay", "True");
        // Closes the new database so that the next open reads it from disk. The empty notice there
        // shows that a replacement file is not itself set aside.
        state.reset();
        auto again = BackendState::Open(file);
        EXPECT_EQ(again->SetAsideNotice(), "") << c.name;
        EXPECT_EQ(again->Get(BackendState::Entry::ProfileFlag, "t", "FirstTimePlay"), "True") << c.name;
    }
}

TEST_F(StateFolder, AnOlderSchemaIsUpgradedAndKeepsWhatItHolds)
{
    {
        // Makes the file at schema 1. The block's end closes it, so the open below finds an old
        // database that nobody holds.
        auto first = StateDatabase::Open(file, 1);
        first->Write([](SQLite::Database& db) {
            // The key is stored as 0 and the record's identity is only in the body. HoldsScore can
            // find it by game, question and time (1001, gchoice-q1, 5) only if the upgrade works
            // the key out from the body.
            SQLite::Statement add(db, "INSERT INTO scores (trainee, key, body) VALUES ('t', 0, ?)");
            add.bind(1, OnePlay(5)[0].dump());
            add.exec();
            db.exec("INSERT INTO refresh_tokens (digest) VALUES ('d1')");
        });
    }
    auto state = BackendState::Open(file);
    EXPECT_EQ(state->SetAsideNotice(), "");
    EXPECT_EQ(state->Scores("t").size(), 1u);
    EXPECT_TRUE(state->HoldsScore("t", {1001, "gchoice-q1", 5})) << "the old record's key is filled in";
    EXPECT_FALSE(state->HoldsScore("t", {1001, "gchoice-q2", 5}));
    EXPECT_TRUE(state->RemembersRefreshToken("d1"));
    // The state is closed first, and the plain connection then reads the version and journal mode
    // from the file. WAL mode is persistent in an SQLite database, so it shows up here.
    state.reset();
    SQLite::Database raw(file);
    EXPECT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), StateDatabase::kSchemaVersion);
    EXPECT_EQ(raw.execAndGet("PRAGMA journal_mode").getString(), "wal");
}

TEST_F(StateFolder, WhatTraineesDidIsThereAfterARestartAndTheSampleSeedsOnlyOnce)
{
    LocalBackend::Options options;
    options.stateFile = file;
    // An earlier version's refresh-token file beside it: its digests move in.
    const std::string former = (folder / "former.json").string();
    // The file holds a digest of the token, not the token. The renewal further down presents the
    // plain "earlier-token", which has to hash to this same value.
    std::ofstream(former)
        << json::array({platform::Crypto::Base64Url(platform::Crypto::Sha256("earlier-token"))}).dump();
    options.formerRefreshTokenFile = former;
    std::string refreshToken;
    {
        devserver::DevServer server;
        // Port 0 lets the system choose a free port, which is why the client asks the server for
        // it.
        auto backend = LocalBackend::Serve(server, 0, options);
        EXPECT_EQ(backend->StateNotice(), "");
        // The old file is gone once its digests are taken over. The second run gets the same
        // options and so must also start when this file does not exist.
        EXPECT_FALSE(fs::exists(former));
        auto signedIn = SignIn(server.port(), backend->identity().options());
        refreshToken = signedIn.refreshToken;
        httplib::Client client("127.0.0.1", server.port());
        // Returns 0 when no answer came at all, so a lost connection fails the status check
        // instead of dereferencing an empty result.
        auto post = [&](const std::string& path, const std::string& body) {
            auto res = client.Post(path, signedIn.bearer, body, "application/json");
            return res ? res->status : 0;
        };
        auto put = [&](const std::string& path, const std::string& body) {
            auto res = client.Put(path, signedIn.bearer, body, "application/json");
            return res ? res->status : 0;
        };
        ASSERT_EQ(post("/UserScores/NewScoresBaseContentful?userId=dev-trainee", OnePlay(42).dump()), 200);
        // Task 103 is a review: posting its result completes it and files a note.
        ASSERT_EQ(post("/v3/User/dev-trainee/MissionData?taskId=103", R"({"answer":"1"})"), 200);
        ASSERT_EQ(post("/v3/BadgeUnlocks/AddNewActionBadgeUnlock?extUserId=dev-trainee&badgeId=7", ""), 200);
        ASSERT_EQ(put("/v3/VirtualCoach/dev-trainee?dataId=5", R"({"notes":"mine"})"), 200);
        ASSERT_EQ(put("/Users/FirstTimePlay?extUserId=dev-trainee&finished=True", ""), 200);
        ASSERT_EQ(post("/PackageSubscriptions/New?userExternalId=dev-trainee&packageExternalId=p1&"
                       "isInterested=True",
                       ""),
                  200);
        ASSERT_EQ(
            post("/v1/GuidelineStatuses",
                 R"({"extUserId":"dev-trainee","moduleId":10,"guideLineExternalId":"g1","isView":true})"),
            200);
        ASSERT_EQ(post("/v2/UserModuleProcesses/AddModuleProcess",
                       R"({"moduleId":10,"userId":"dev-trainee","isModuleBriefShowed":true})"),
                  200);
        server.Stop();
    }

    // Server and backend of the first run were destroyed at the end of the block above. What this
    // pair knows about the first run can come only from the state file.
    devserver::DevServer server;
    auto backend = LocalBackend::Serve(server, 0, options);
    EXPECT_EQ(backend->StateNotice(), "");
    httplib::Client client("127.0.0.1", server.port());
    // The refresh token of the last run renews, as does one an earlier version remembered.
    const auto& o = backend->identity().options();
    json renewal = {{"grant_type", "refresh_token"},
                    {"client_id", o.clientId},
                    {"client_secret", o.clientSecret},
                    {"refresh_token", refreshToken}};
    auto renewed = client.Post("/oauth/token", renewal.dump(), "application/json");
    // Fatal because the access token for the requests below comes from this answer. There is no
    // new sign-in in this run: the trainee carries on with the old refresh token.
    ASSERT_TRUE(renewed && renewed->status == 200);
    renewal["refresh_token"] = "earlier-token";
    auto earlier = client.Post("/oauth/token", renewal.dump(), "application/json");
    EXPECT_TRUE(earlier && earlier->status == 200);
    const httplib::Headers bearer{
        {"Authorization", "Bearer " + json::parse(renewed->body).value("access_token", "")}};
    // A failed request gives a null value. Looping over it runs zero times and its size is 0, so
    // the checks below fail rather than pass by accident.
    auto get = [&](const std::string& path) {
        auto res = client.Get(path, bearer);
        return res && res->status == 200 ? json::parse(res->body) : json();
    };

    const auto progress = get("/v3/UserProgress/Progress?userGuid=dev-trainee&isContentfulStyle=False");
    EXPECT_EQ(GameOf(progress, 1001)["HighestScore"], 67) << "the play's percentage";
    bool completed = false;
    // The task list carries TaskId as a number, while the notes checked below carry it as text,
    // hence 103 here and "103" there.
    for (const auto& task : get("/v4/User/dev-trainee/Tasks"))
        completed = completed || (task["TaskId"] == 103 && task["Completed"] == true);
    EXPECT_TRUE(completed);
    const auto notes = get("/v3/User/dev-trainee/Notes");
    ASSERT_TRUE(notes["Reviews"].is_array());
    EXPECT_EQ(notes["Reviews"].back()["TaskId"], "103");
    EXPECT_EQ(backend->missions().CoachNote("dev-trainee", 5)["notes"], "mine");
    bool activated = false;
    for (const auto& record : get("/v3/BadgeUnlocks?userId=dev-trainee"))
        activated = activated || (record["BadgeId"] == 7 && record["BadgeStatus"] == 0);
    EXPECT_TRUE(activated);
    EXPECT_EQ(get("/v3/Users/UserInfo")["UserProfile"]["IsFirstTimePlay"], true);
    EXPECT_EQ(backend->subscriptions().Packages("dev-trainee").at("p1"), true);
    EXPECT_EQ(get("/v1/GuidelineStatuses?userExternalId=dev-trainee").size(), 1u);
    EXPECT_EQ(client
                  .Post("/v2/UserModuleProcesses/AddModuleProcess", bearer,
                        R"({"moduleId":10,"userId":"dev-trainee"})", "application/json")
                  ->status,
              400)
        << "the module process exists already";
    // A mission data id made now is not one of the last run's.
    auto stored = client.Post("/v3/User/dev-trainee/MissionData?taskId=15", bearer, "{}", "application/json");
    ASSERT_TRUE(stored && stored->status == 200);
    EXPECT_NE(json::parse(stored->body)["mission_id"],
              backend->missions().MissionData("dev-trainee", 103)["mission_id"]);
    server.Stop();
}

TEST(ScoreRecords, ARecordHeldAlreadyIsDroppedAndTheRequestLogSaysSo)
{
    devserver::DevServer server;
    // No state file is named here, so dropping repeated records is checked without one.
    auto backend = LocalBackend::Serve(server, 0, {});
    auto signedIn = SignIn(server.port(), backend->identity().options());
    httplib::Client client("127.0.0.1", server.port());
    auto post = [&](const json& scores) {
        auto res = client.Post("/UserScores/NewScoresBaseContentful?userId=dev-trainee", signedIn.bearer,
                               scores.dump(), "application/json");
        return res ? res->status : 0;
    };
    // The answer of the first post was lost: the app posts the same records again, with a new play.
    ASSERT_EQ(post(OnePlay(42)), 200);
    // Builds a post of six records: three already held from time 42 and three new ones from time
    // 43. Only the second half may be added.
    json again = OnePlay(42);
    for (const auto& score : OnePlay(43))
        again.push_back(score);
    ASSERT_EQ(post(again), 200);
    // Alike records of one post are separate items (a game may score one question twice).
    json twice = json::array({OnePlay(44)[0], OnePlay(44)[0]});
    ASSERT_EQ(post(twice), 200);
    // Three from the first post, three new ones from the second and both twins of the third make
    // 8.
    EXPECT_EQ(backend->progress().Scores("dev-trainee").size(), 8u);

    // The requests come back in the order they were posted, so index 1 is the repeat. The twins at
    // index 2 carry no note, which shows that a post is compared with what was held before it and
    // not with itself.
    const auto posts = server.Requests("POST", "/UserScores/NewScoresBaseContentful");
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].logNote, "");
    const std::string line = devserver::RequestLog::Line(posts[1]);
    EXPECT_NE(line.find("\"note\":\"dropped 3 of 6 score records: held already"), std::string::npos) << line;
    EXPECT_EQ(posts[2].logNote, "");
    server.Stop();
}

namespace {

// `voxla-devserver --state FILE` in a process of its own, as a person starts it.
class DevserverProcess {
public:
    // Starts the binary and returns once it answers a ping, so a test can send requests straight
    // away.
    DevserverProcess(const std::string& state, const std::string& requestLog, const std::string& output)
    {
        // The port is chosen before the fork because the parent has to know where to reach the
        // child.
        port = devserver::ClosedLoopbackPort();
        // Built before the fork so that the child makes little more than system calls before it is
        // replaced by the new program.
        const std::string portText = std::to_string(port);
        _pid = ::fork();
        if (_pid == 0) {
            // Append mode lets several runs share one output file, and both standard streams go
            // there. If the program cannot be started, the child leaves through _exit, which skips
            // the exit handlers it inherited from the test process.
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execl(VOXLA_DEVSERVER_BINARY, VOXLA_DEVSERVER_BINARY, "--port", portText.c_str(), "--state",
                    state.c_str(), "--request-log", requestLog.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Up to 300 tries with 50 ms between them, so the wait is at least 15 seconds before
        // giving up.
        for (int i = 0; i < 300; ++i) {
            httplib::Client client("127.0.0.1", port);
            if (auto res = client.Get("/NetworkHelper/ping"); res && res->status == 200)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A constructor cannot use gtest's fatal assertions, so this records a failure and the
        // test goes on.
        ADD_FAILURE() << "voxla-devserver did not answer on port " << port;
    }
    // Covers tests that leave early through a failed assertion: the child does not outlive the
    // object.
    ~DevserverProcess() { Stop(SIGKILL); }
    void Stop(int signal)
    {
        // Makes a second Stop harmless. It also matters for the value -1, because kill(-1, ...)
        // would signal every process the user is allowed to signal.
        if (_pid <= 0)
            return;
        ::kill(_pid, signal);
        // Waiting makes sure the child has ended, and with it its hold on the state file, before
        // the next process opens that file. The exit status itself is not checked.
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }

    int port{0};

private:
    // Above zero only while there is a child to stop. A failed fork also leaves -1, in which case
    // the constructor runs out of tries and Stop does nothing.
    pid_t _pid{-1};
};

} // namespace

TEST_F(StateFolder, TheDevserverWithAStateFileKeepsWhatItAnsweredThroughAKill)
{
    const std::string log = (folder / "requests.log").string();
    const std::string output = (folder / "output.txt").string();
    // The child is given no identity arguments, so signing in relies on its client id, secret and
    // redirect address matching these defaults.
    const devserver::IdentityService::Options identity;
    {
        DevserverProcess first(file, log, output);
        auto signedIn = SignIn(first.port, identity);
        httplib::Client client("127.0.0.1", first.port);
        auto posted = client.Post("/UserScores/NewScoresBaseContentful?userId=dev-trainee", signedIn.bearer,
                                  OnePlay(42).dump(), "application/json");
        ASSERT_TRUE(posted && posted->status == 200);
        // Killed the moment the success answer is in.
        first.Stop(SIGKILL);
    }
    {
        DevserverProcess second(file, log, output);
        auto signedIn = SignIn(second.port, identity);
        httplib::Client client("127.0.0.1", second.port);
        auto progress = client.Get("/v3/UserProgress/Progress?userGuid=dev-trainee&isContentfulStyle=False",
                                   signedIn.bearer);
        ASSERT_TRUE(progress && progress->status == 200);
        // The first process had no chance to shut down in an orderly way, so the score must have
        // been written out by the time its success answer was sent.
        EXPECT_EQ(GameOf(json::parse(progress->body), 1001)["HighestScore"], 67);
        ASSERT_EQ(client
                      .Post("/v3/User/dev-trainee/MissionData?taskId=103", signedIn.bearer,
                            R"({"answer":"1"})", "application/json")
                      ->status,
                  200);
        ASSERT_EQ(client
                      .Post("/v3/BadgeUnlocks/AddNewActionBadgeUnlock?extUserId=dev-trainee&badgeId=7",
                            signedIn.bearer, "", "application/json")
                      ->status,
                  200);
        // Again no orderly shutdown, this time after the note and the badge, which the third
        // process must find.
        second.Stop(SIGKILL);
    }
    DevserverProcess third(file, log, output);
    auto signedIn = SignIn(third.port, identity);
    httplib::Client client("127.0.0.1", third.port);
    auto get = [&](const std::string& path) {
        auto res = client.Get(path, signedIn.bearer);
        return res && res->status == 200 ? json::parse(res->body) : json();
    };
    EXPECT_EQ(get("/v3/User/dev-trainee/Notes")["Reviews"].back()["TaskId"], "103");
    bool activated = false;
    for (const auto& record : get("/v3/BadgeUnlocks?userId=dev-trainee"))
        activated = activated || (record["BadgeId"] == 7 && record["BadgeStatus"] == 0);
    EXPECT_TRUE(activated);
    // The first run's answer never reached the app: it posts the records again.
    auto again = client.Post("/UserScores/NewScoresBaseContentful?userId=dev-trainee", signedIn.bearer,
                             OnePlay(42).dump(), "application/json");
    ASSERT_TRUE(again && again->status == 200);
    // The log is read after this returns, when the process has ended and can write no more to it.
    third.Stop(SIGTERM);

    const std::string lines = Read(log);
    // All three records were held since the first process, so the note counts 3 of 3, where the
    // mixed post in the in-process test counts 3 of 6.
    EXPECT_NE(lines.find("\"note\":\"dropped 3 of 3 score records: held already"), std::string::npos)
        << lines;
    // The output file gathers what all three processes printed, so this covers each start on the
    // file a killed process left behind.
    EXPECT_EQ(Read(output).find("cannot be used"), std::string::npos) << Read(output);
}
