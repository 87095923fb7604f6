/*
 * Checks the routes that store and return a trainee's profile, mission data, messages, coaching
 * records and surveys. The fixture signs the pilot trainee in once, and its Get, Post and Put
 * helpers send that token along, so a test uses Client directly only when it needs other headers
 * or none. Most tests post a body, read it back through another route or from the backend object,
 * and compare text or members. Ids handed out by one answer feed the next request: a message, for
 * example, needs the id of mission data stored before it.
 */
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "devserver/SampleWorld.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

using devserver::LocalBackend;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The local backend with the sample world, and a bearer header of the signed-in pilot trainee.
class MissionDataRoutesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        backend = LocalBackend::Install(server, {});
        const auto& o = backend->identity().options();
        // Takes the short way to a token: a refresh token issued by the service object stands in
        // for the authorisation and code exchange, which these tests do not examine.
        json renewal = {{"grant_type", "refresh_token"},
                        {"client_id", o.clientId},
                        {"client_secret", o.clientSecret},
                        {"refresh_token", backend->identity().IssueRefreshToken()}};
        auto tokens = Client().Post("/oauth/token", renewal.dump(), "application/json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty token.
        ASSERT_TRUE(tokens && tokens->status == 200);
        bearer = {{"Authorization", "Bearer " + json::parse(tokens->body).value("access_token", "")}};
    }
    // The server has to stop while the backend still exists, because the backend is declared later
    // and destroyed first.
    void TearDown() override { server.Stop(); }
    httplib::Client Client() { return httplib::Client("127.0.0.1", server.port()); }

    httplib::Result Get(const std::string& path) { return Client().Get(path, bearer); }
    httplib::Result Post(const std::string& path, const std::string& body)
    {
        return Client().Post(path, bearer, body, "application/json");
    }
    httplib::Result Put(const std::string& path, const std::string& body)
    {
        return Client().Put(path, bearer, body, "application/json");
    }

    devserver::DevServer server;
    std::unique_ptr<LocalBackend> backend;
    httplib::Headers bearer;
    // The trainee the token was issued for. Paths built from it pass the ownership check; a
    // different id gets 403.
    const std::string user{devserver::SampleWorld::kUserId};
};

} // namespace

TEST_F(MissionDataRoutesTest, TheSampleProfileAndMissionDataAnswerThePilotTrainee)
{
    auto profile = Get("/v4/UserProfile/" + user + "/UserProfile");
    ASSERT_EQ(profile->status, 200);
    auto read = json::parse(profile->body);
    EXPECT_EQ(read["name"], "Development Trainee");
    EXPECT_TRUE(read["region"].is_null());

    auto data = Get("/v4/User/" + user + "/MissionData/12");
    ASSERT_EQ(data->status, 200);
    auto mission = json::parse(data->body);
    EXPECT_EQ(mission["invitee_name"], "Sam Carter");
    // Reading gives the id as a string, while the answer to a store gives mission_id as an
    // integer.
    ASSERT_TRUE(mission["mission_id"].is_string());
    EXPECT_FALSE(mission["mission_id"].get<std::string>().empty());

    // A task without stored data answers an empty object.
    auto none = Get("/v4/User/" + user + "/MissionData/11");
    ASSERT_EQ(none->status, 200);
    EXPECT_EQ(none->body, "{}");
}

TEST_F(MissionDataRoutesTest, PostedBodiesAreReadBackInTheirOrder)
{
    const std::string profilePath = "/v4/UserProfile/" + user + "/UserProfile";
    // In a raw string \n stays a backslash and an n, so the JSON holds an escaped newline and the
    // answer can be compared as text. The names are out of alphabetical order on purpose: a plain
    // nlohmann::json sorts its members, and a store built on it would fail here.
    const std::string created = R"({"zeta":"1\n","alpha":null,"name":"Ann Lee\n"})";
    ASSERT_EQ(Post(profilePath, created)->status, 200);
    EXPECT_EQ(Get(profilePath)->body, created);
    const std::string updated = R"({"zeta":"2\n","alpha":null})";
    ASSERT_EQ(Put(profilePath, updated)->status, 200);
    EXPECT_EQ(Get(profilePath)->body, updated) << "a PUT replaces the whole profile";

    auto stored = Post("/v3/User/" + user + "/MissionData?taskId=77", R"({"meeting":"soon\n","a":"b\n"})");
    ASSERT_EQ(stored->status, 200);
    auto answer = ordered_json::parse(stored->body);
    ASSERT_TRUE(answer["mission_id"].is_number_integer());
    long long id = answer["mission_id"].get<long long>();
    // One id in two forms: the integer mission_id and the same number as text in
    // userMissionDataId.
    EXPECT_EQ(answer["userMissionDataId"], std::to_string(id));
    // The body had no mission_id, so the server adds one at the end, as a string. With an id of 7
    // the text would end in "mission_id":"7"}.
    EXPECT_EQ(Get("/v4/User/" + user + "/MissionData/77")->body,
              R"({"meeting":"soon\n","a":"b\n","mission_id":")" + std::to_string(id) + "\"}");

    // Storing the task again keeps its id, and the id's place in the member order.
    const std::string again = R"({"mission_id":"x","meeting":"later\n"})";
    auto second = Post("/v3/User/" + user + "/MissionData?taskId=77", again);
    // The client's own "x" is not taken over: the stored id replaces it at the place where the
    // client put the member, here the first. The rest of the old data, such as "a", is gone.
    EXPECT_EQ(ordered_json::parse(second->body)["mission_id"], id);
    EXPECT_EQ(Get("/v4/User/" + user + "/MissionData/77")->body,
              R"({"mission_id":")" + std::to_string(id) + R"(","meeting":"later\n"})");

    // Messages go with a stored mission data.
    const std::string messages = R"([{"Name":"Bob","Message":"Hi"},{"Name":"Bob","Message":"Again"}])";
    auto sent = Post("/v3/User/" + user + "/Message?userMissionDataId=" + std::to_string(id), messages);
    ASSERT_EQ(sent->status, 200) << sent->body;
    // Both messages are kept in the order sent, although they carry the same name.
    EXPECT_EQ(backend->missions().Messages(user, id).dump(), messages);
    // An id that no stored mission data has: the message is refused and does not create a record.
    EXPECT_EQ(Post("/v3/User/" + user + "/Message?userMissionDataId=999999", messages)->status, 404);

    auto coach = Post("/v3/VirtualCoach/" + user + "?taskId=5", R"({"goal":"close\n"})");
    ASSERT_EQ(coach->status, 200);
    EXPECT_TRUE(json::parse(coach->body)["mission_id"].is_number_integer());
    // The record holds just what was posted; the mission_id of the answer is not written into it.
    EXPECT_EQ(backend->missions().VirtualCoachRecord(user, 5).dump(), R"({"goal":"close\n"})");
}

TEST_F(MissionDataRoutesTest, MalformedRequestsAreRefusedAndChangeNothing)
{
    const std::string profilePath = "/v4/UserProfile/" + user + "/UserProfile";
    const std::string before = Get(profilePath)->body;
    struct Case {
        const char* method;
        std::string path;
        const char* body;
        int status;
    };
    // The paths name the signed-in trainee, so none of these fail on ownership. The cases cover a
    // body that is not JSON, an array where an object is due, a nested member, and an id that is
    // missing, empty, negative or not a number. The last one has a proper body but an unknown
    // route, hence 404.
    const Case cases[] = {
        {"PUT", profilePath, "not json", 400},
        {"PUT", profilePath, R"(["a"])", 400},
        {"POST", profilePath, R"({"nested":{"a":1}})", 400},
        {"POST", "/v3/User/" + user + "/MissionData?taskId=abc", "{}", 400},
        {"POST", "/v3/User/" + user + "/MissionData", "{}", 400},
        {"POST", "/v3/User/" + user + "/MissionData?taskId=12", "[1]", 400},
        {"POST", "/v3/User/" + user + "/Message?userMissionDataId=", "[]", 400},
        {"POST", "/v3/VirtualCoach/" + user + "?taskId=-1", "{}", 400},
        {"POST", "/v3/User/" + user + "/Unknown", "{}", 404},
    };
    for (const auto& c : cases) {
        auto res = std::string(c.method) == "PUT" ? Put(c.path, c.body) : Post(c.path, c.body);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.method << " " << c.path << " " << c.body;
    }
    EXPECT_EQ(Get(profilePath)->body, before);
    // Task 12 is the one that the "[1]" case tried to overwrite, so its sample data must still be
    // there.
    EXPECT_EQ(json::parse(Get("/v4/User/" + user + "/MissionData/12")->body)["invitee_name"], "Sam Carter");
}

TEST_F(MissionDataRoutesTest, AnotherTraineesDataAndAMissingTokenAreRefused)
{
    const std::string other = "dev-trainee-zh";
    const std::vector<std::pair<std::string, std::string>> requests = {
        {"GET", "/v4/UserProfile/" + other + "/UserProfile"},
        {"PUT", "/v4/UserProfile/" + other + "/UserProfile"},
        {"POST", "/v4/UserProfile/" + other + "/UserProfile"},
        {"GET", "/v4/User/" + other + "/MissionData/12"},
        {"POST", "/v3/User/" + other + "/MissionData?taskId=12"},
        {"POST", "/v3/User/" + other + "/Message?userMissionDataId=1"},
        {"POST", "/v3/VirtualCoach/" + other + "?taskId=12"},
    };
    for (const auto& [method, path] : requests) {
        // An empty object is a body that the mission data route accepts from the owner, so the
        // refusal comes from the trainee named in the path.
        auto res = method == "GET" ? Get(path) : method == "PUT" ? Put(path, "{}") : Post(path, "{}");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 403) << method << " " << path;
    }
    EXPECT_TRUE(backend->missions().Profile(other).empty()) << "nothing of the other trainee changed";
    // The trailing underscore is there because unsigned is a C++ keyword. This request goes
    // through Client and so carries no token.
    auto unsigned_ = Client().Get("/v4/UserProfile/" + user + "/UserProfile");
    EXPECT_EQ(unsigned_->status, 401);
}

TEST_F(MissionDataRoutesTest, APostedResultCompletesItsTaskAndIsFiledAsANote)
{
    struct Case {
        long long taskId;
        const char* list; // the notes list it is filed in, or none
        bool survey;
    };
    // Three tasks that are each filed in a different list, and one, 105, that is filed in none.
    // All run against the same backend, so the notes grow from case to case.
    const Case cases[] = {
        {103, "Reviews", false}, {104, "Meetings", false}, {12, "Survey", true}, {105, nullptr, false}};
    for (const auto& c : cases) {
        // A copy, so that the survey header added for one case does not reach the next.
        httplib::Headers headers = bearer;
        if (c.survey)
            headers.emplace("surveyUrl", "https://s.example/1");
        auto stored = Client().Post("/v3/User/" + user + "/MissionData?taskId=" + std::to_string(c.taskId),
                                    headers, R"({"answer":"1"})", "application/json");
        ASSERT_EQ(stored->status, 200);
        const auto answer = json::parse(stored->body);
        const std::string id = answer["userMissionDataId"].get<std::string>();
        EXPECT_EQ(std::to_string(answer["mission_id"].get<long long>()), id);

        const auto tasks = json::parse(Get("/v4/User/" + user + "/Tasks")->body);
        for (const auto& task : tasks) {
            if (task["TaskId"] == c.taskId) {
                EXPECT_TRUE(task["Completed"].get<bool>()) << c.taskId;
            }
        }
        const auto notes = json::parse(Get("/v3/User/" + user + "/Notes")->body);
        // A task without a list is still completed, as checked above, but must leave no note under
        // its id.
        if (!c.list) {
            // The contains call has to come first: operator[] on a const json requires the key to
            // exist.
            EXPECT_FALSE(notes.contains("userMissionData") && notes["userMissionData"].contains(id))
                << c.taskId;
            continue;
        }
        ASSERT_TRUE(notes[c.list].is_array()) << c.list;
        // New notes are added at the end, so back() is the one from this case. The task id is text
        // here but a number in the task list.
        EXPECT_EQ(notes[c.list].back()["TaskId"], std::to_string(c.taskId));
        EXPECT_EQ(notes["userMissionData"][id]["answer"], "1");
    }

    // The carousel's progress: task 14 of mission m2 is completed, m2 not yet (two tasks left).
    ASSERT_EQ(Post("/v3/User/" + user + "/MissionData?taskId=14", "{}")->status, 200);
    const auto progress = backend->progress().Progress(user);
    for (const auto& mission : progress["MissionsProgress"]) {
        if (mission["MissionID"] != "m2")
            continue;
        EXPECT_FALSE(mission["Completed"].get<bool>());
        for (const auto& task : mission["tasks"]) {
            if (task["TaskId"] == 14) {
                EXPECT_TRUE(task["Completed"].get<bool>());
            }
        }
    }
    // These are the two tasks left open above. With 14, 15 and 16 done, mission m2 must turn
    // completed by itself, as nothing posts to the mission.
    for (long long task : {15, 16})
        ASSERT_EQ(Post("/v3/User/" + user + "/MissionData?taskId=" + std::to_string(task), "{}")->status,
                  200);
    // Kept: a loop over a member of the temporary answer would read freed memory.
    const auto after = backend->progress().Progress(user);
    for (const auto& mission : after["MissionsProgress"]) {
        if (mission["MissionID"] == "m2") {
            EXPECT_TRUE(mission["Completed"].get<bool>()) << "a mission is completed with its last task";
        }
    }
}

TEST_F(MissionDataRoutesTest, EditsReplaceTheStoredDataAndSurveyResultsAnswerBothVersions)
{
    ASSERT_EQ(Post("/v3/User/" + user + "/MissionData?taskId=77", R"({"a":"1"})")->status, 200);
    auto edit = Put("/v3/User/" + user + "/MissionData?taskId=77&missionId=0", R"({"b":"2"})");
    ASSERT_EQ(edit->status, 200);
    const auto read = json::parse(Get("/v4/User/" + user + "/MissionData/77")->body);
    // The edit is not merged into the old data: "a" disappears because the new body lacks it.
    EXPECT_FALSE(read.contains("a"));
    EXPECT_EQ(read["b"], "2");
    // A PUT is held to the same rules as a POST: nested members are refused, and so is a missing
    // task id in the next check.
    EXPECT_EQ(Put("/v3/User/" + user + "/MissionData?taskId=77&missionId=0", R"({"b":{"c":1}})")->status,
              400);
    EXPECT_EQ(Put("/v3/User/" + user + "/MissionData?missionId=0", "{}")->status, 400);

    // Nothing is stored for task 77 yet, so the answer is a default one whose version follows the
    // path, 3 for v3 and 4 for v4.
    EXPECT_EQ(json::parse(Get("/v3/User/" + user + "/Surveys/77?missionId=0")->body)["version"], 3);
    EXPECT_EQ(json::parse(Get("/v4/User/" + user + "/Surveys/77?missionId=0")->body)["version"], 4);
    backend->missions().SetSurveys(user, 77, R"({"results": [1]})");
    // The stored text comes back unchanged, including the space after the colon, which parsing and
    // dumping would have removed.
    EXPECT_EQ(Get("/v4/User/" + user + "/Surveys/77?missionId=0")->body, R"({"results": [1]})");
    EXPECT_EQ(Get("/v3/User/other/Surveys/77")->status, 403);

    // The sample world's answers by task and mission; a null one is a pair the backend lacks.
    EXPECT_NE(Get("/v3/User/" + user + "/Surveys/21?missionId=4")->body.find("How did the visit go?"),
              std::string::npos);
    // The same task and mission that v3 answers has a null answer for v4. That gives 404, unlike a
    // pair without an entry, such as task 77 above, which gets the default.
    EXPECT_EQ(Get("/v4/User/" + user + "/Surveys/21?missionId=4")->status, 404);
}
