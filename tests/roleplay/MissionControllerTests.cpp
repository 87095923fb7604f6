/*
 * Drives the mission controllers over HTTP against a local backend and checks both ends: what a
 * controller hands back, and which requests, bodies and headers reached the server. The fixture
 * starts the server, installs the backend, builds a scene with the API client, the session and the
 * overlay, and seeds a profile and mission data for one trainee. A case then creates a controller,
 * starts it with a task whose tag decides what is loaded and sent, pumps frames until a callback
 * arrives, edits data by key, and completes the task. The server's request record is shared by the
 * steps of a case, so it is cleared before a step whose traffic is counted.
 */
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Time.h"
#include "engine/testing/TestDriver.h"
#include "foundation/web/WebError.h"
#include "model/CoreGameModel.h"
#include "model/records/TaskItemModel.h"
#include "model/records/UserProfile.h"
#include "platform/testing/TestDevice.h"
#include "roleplay/mission/RoleplayMissionCommon.h"
#include "roleplay/mission/RoleplayVirtualCoach.h"
#include "services/ApiService.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/session/PersistentService.h"
#include "services/ui/LoadingOverlay.h"
#include "tests/devserver/LocalAccessToken.h"
#include "tests/platform/HttpTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <thread>

using nlohmann::json;
using nlohmann::ordered_json;
using roleplay::IRoleplayMission;
using roleplay::RoleplayMissionCommon;
using roleplay::RoleplayVirtualCoach;

namespace {

// The seeded mission data and the tasks built here must carry the same id: it is part of the path
// the controller reads from, so with two different ids a start would not find the seeded entry.
constexpr long long kTaskId = 12;

// A mission scene's services over the local backend: the backend client with a valid token of
// the pilot trainee, the session with that trainee's profile, the loading overlay, and the
// backend's mission answers of the tests' own.
class MissionControllerTest : public ::testing::Test {
protected:
    // The order of steps matters. The server must run before the backend is installed and before
    // its base URL is read, and AccessToken dereferences the backend. ResetBackendData comes last
    // because it needs the user id and also clears whatever the setup itself has requested.
    void SetUp() override
    {
        server.Start();
        backend = devserver::LocalBackend::Install(server, {});
        user = backend->TraineeId();
        token = AccessToken();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a case does not run
        // with an empty token.
        ASSERT_FALSE(token.empty());
        driver.LoadScene("Mission", [this](engine::Scene&) {
            ApiConfiguration config;
            // Both language endpoints lead to the same local server, so no language choice can
            // send a request elsewhere.
            config.PRODUCTION_ServerEndpoint.EN_APIDomain = server.BaseUrl();
            config.PRODUCTION_ServerEndpoint.ZH_APIDomain = server.BaseUrl();
            auto* apiObject = engine::GameObject::Create("ApiService");
            // The object stays inactive until Configure has run, so the service has its endpoints
            // before its object becomes active.
            apiObject->SetActive(false);
            api = apiObject->AddComponent<ApiService>();
            api->Configure(config);
            apiObject->SetActive(true);
            session = engine::GameObject::Create("PersistentService")->AddComponent<PersistentService>();
            overlay = LoadingOverlay::Build();
        });
        driver.Step();
        // The scene builder above fills in api, session and overlay, so they can be used only from
        // here on.
        api->SwitchServer("en");
        api->SetAccessToken(token);
        auto profile = std::make_shared<UserProfile>();
        profile->ExtUserId = user;
        session->GetCoreGameModel()->SetUserProfile(profile);
        ResetBackendData();
    }
    // Stops the server while the backend still exists. The backend is declared after the server
    // and would otherwise be destroyed first, with the server still running.
    void TearDown() override { server.Stop(); }

    // The stored profile and the task's mission data as each case begins.
    void ResetBackendData()
    {
        backend->missions().SetProfile(
            user, ordered_json::parse(R"({"name":"Ann Lee","role":"Rep","region":null})"));
        backend->missions().SetMissionData(
            user, kTaskId, ordered_json::parse(R"({"invitee_name":"Bob\n","committed":"true"})"));
        // The seeded JSON holds no mission_id; the backend adds one, so it is read back here for
        // the expected bodies. In the stored data it is a string, while the completion's answer
        // gives it as an integer.
        missionId = backend->missions().MissionData(user, kTaskId)["mission_id"].get<std::string>();
        server.ClearRequests();
    }

    engine::ApplicationInfo Application() const
    {
        engine::ApplicationInfo info;
        info.persistentDataPath = device.folder().string();
        return info;
    }
    std::string AccessToken() { return devserver_test::LocalAccessToken(server, *backend); }

    static std::shared_ptr<TaskItemModel> Task(std::string tag,
                                               std::string surveyUrl = "https://s.test/f?n=%{name}")
    {
        auto task = std::make_shared<TaskItemModel>();
        task->TaskId = kTaskId;
        task->Tag = std::move(tag);
        task->SurveyUrl = std::move(surveyUrl);
        return task;
    }
    // Puts the controller on a new game object of its own. Cases that loop destroy that object and
    // step a frame before the next one is created.
    template <class T> T* Controller() { return engine::GameObject::Create("Mission")->AddComponent<T>(); }

    // Counters, not flags, so that a callback that runs twice is noticed. readyAt stays -1 until
    // the ready callback stores the engine time.
    struct Start {
        int ready{0};
        int failed{0};
        double readyAt{-1};
        std::exception_ptr error;
    };
    // The callbacks keep a reference to start, so it must live as long as the controller can still
    // call back.
    void Initialize(IRoleplayMission* controller, std::shared_ptr<TaskItemModel> task, Start& start)
    {
        controller->DoInitializeTask(
            std::move(task),
            [&start] {
                ++start.ready;
                start.readyAt = engine::Time::timeAsDouble();
            },
            [&start](std::exception_ptr e) {
                ++start.failed;
                start.error = e;
            });
    }
    bool Pump(const std::function<bool()>& done) { return http_test::PumpUntil(driver, done); }
    // Completes the task and pumps until an answer list or an error arrives. An empty list does
    // not count as an answer and would not end the wait. On success the entries follow the order
    // of the requests: the profile's answer first, then the mission's.
    std::vector<std::string> Complete(IRoleplayMission* controller)
    {
        std::vector<std::string> answers;
        bool failed = false;
        controller->DoCompleteTask().Subscribe([&](const std::vector<std::string>& a) { answers = a; },
                                               [&](std::exception_ptr) { failed = true; });
        EXPECT_TRUE(Pump([&] { return !answers.empty() || failed; }));
        EXPECT_FALSE(failed);
        // Turns the session's indicator off, so a case that goes on after the completion can tell
        // whether its next step shows one. The message case depends on this.
        session->StopLoadingIndicator();
        return answers;
    }

    std::string ProfilePath() const { return "/v4/UserProfile/" + user + "/UserProfile"; }
    std::string MissionDataPath() const
    {
        return "/v4/User/" + user + "/MissionData/" + std::to_string(kTaskId);
    }
    // Returns the recorded requests with this method and path since the last ClearRequests, so a
    // count is only meaningful when the record was cleared at the right moment.
    std::vector<devserver::Request> Sent(const std::string& method, const std::string& path) const
    {
        return server.Requests(method, path);
    }
    void ExpectHeaders(const devserver::Request& request) const
    {
        EXPECT_EQ(request.Header("Authorization"), "Bearer " + token) << request.target;
        EXPECT_EQ(request.Header("Content-Type"), "application/json") << request.target;
    }

    // The member order is needed: the driver's initializer calls Application(), which reads the
    // device's folder, so device must be declared before driver.
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver{Application()};
    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
    std::string user;
    std::string token;
    std::string missionId;
    ApiService* api{nullptr};
    PersistentService* session{nullptr};
    LoadingIndicatorPresenter* overlay{nullptr};
};

} // namespace

// The tag decides which loads run: "TASK_0" reads the mission data only, "S1_1_1" the profile
// only, and "S1_1_2" both. A part that is not loaded stays an empty object, "{}".
TEST_F(MissionControllerTest, StartLoadsByTagKind)
{
    struct Case {
        const char* tag;
        bool profileLoad;
        bool missionLoad;
        const char* profile;
        const char* mission; // with "{id}" for the stored mission id
    };
    // The seeded "committed" entry is still there after a "TASK_0" start but is gone from the
    // mission data of the "S1_1_2" kind, while invitee_name and mission_id stay in both.
    const Case cases[] = {
        {"TASK_0", false, true, "{}", R"({"invitee_name":"Bob\n","committed":"true","mission_id":"{id}"})"},
        {"S1_1_1", true, false, R"({"name":"Ann Lee","role":"Rep","region":null})", "{}"},
        {"S1_1_2", true, true, R"({"name":"Ann Lee","role":"Rep","region":null})",
         R"({"invitee_name":"Bob\n","mission_id":"{id}"})"},
        // Only "VC" in capitals is the virtual coach's.
        {"S1_vc_2", true, true, R"({"name":"Ann Lee","role":"Rep","region":null})",
         R"({"invitee_name":"Bob\n","mission_id":"{id}"})"},
    };
    for (const auto& c : cases) {
        server.ClearRequests();
        auto* controller = Controller<RoleplayMissionCommon>();
        Start start;
        Initialize(controller, Task(c.tag), start);
        // Checked before any frame has run, so the indicator must come on within the call itself.
        EXPECT_TRUE(overlay->IsPlaying()) << c.tag;
        // Waits for either callback, so a failed start ends the wait at once and shows in the
        // counts below.
        ASSERT_TRUE(Pump([&] { return start.ready + start.failed > 0; })) << c.tag;
        EXPECT_EQ(start.ready, 1) << c.tag;
        EXPECT_EQ(start.failed, 0) << c.tag;
        EXPECT_FALSE(overlay->IsPlaying()) << c.tag;
        EXPECT_EQ(Sent("GET", ProfilePath()).size(), c.profileLoad ? 1u : 0u) << c.tag;
        EXPECT_EQ(Sent("GET", MissionDataPath()).size(), c.missionLoad ? 1u : 0u) << c.tag;
        for (const auto& request : server.Requests())
            ExpectHeaders(request);
        std::string mission = c.mission;
        if (auto at = mission.find("{id}"); at != std::string::npos)
            mission.replace(at, 4, missionId);
        EXPECT_EQ(controller->Data().Profile().ToJson(), c.profile) << c.tag;
        EXPECT_EQ(controller->Data().Mission().ToJson(), mission) << c.tag;
        // Removes this case's controller before start goes out of scope, since its callbacks refer
        // to that object.
        engine::Destroy(controller->gameObject());
        driver.Step();
    }
}

// "TASK_0" creates the profile with one POST. The other tags replace the profile with a PUT and
// store the mission data with a POST. "S1_1_2" runs with and without reading the link, because
// reading it changes what is sent.
TEST_F(MissionControllerTest, CompletionSendsTheBodiesByTagKind)
{
    struct Case {
        const char* tag;
        bool readLink;
    };
    for (const Case c :
         {Case{"TASK_0", false}, Case{"S1_1_1", true}, Case{"S1_1_2", true}, Case{"S1_1_2", false}}) {
        // The previous case's completion has overwritten the stored profile and mission data.
        // Without a reset the expected bodies would build on those changes.
        ResetBackendData();
        auto* controller = Controller<RoleplayMissionCommon>();
        Start start;
        Initialize(controller, Task(c.tag), start);
        ASSERT_TRUE(Pump([&] { return start.ready > 0; })) << c.tag;
        controller->DoUpdateData("userProfile.goal", "close");
        controller->DoUpdateData("missionData.invitee_name", "Cy Day");
        std::string link;
        // Reading the link is what builds it and puts it into the mission data. It comes after the
        // invitee update because the link contains the name, here as "Cy+Day".
        if (c.readLink)
            link = controller->DoRetrieveData("missionData.link");
        server.ClearRequests();

        auto answers = Complete(controller);
        std::string tag = c.tag;
        const auto created = Sent("POST", ProfilePath());
        const auto updated = Sent("PUT", ProfilePath());
        const auto stored = Sent("POST", "/v3/User/" + user + "/MissionData");
        if (tag == "TASK_0") {
            ASSERT_EQ(created.size(), 1u);
            EXPECT_TRUE(updated.empty());
            EXPECT_TRUE(stored.empty()) << "the introductory task's mission data is never sent back";
            // Only the edited entry is sent, since this tag does not load the profile. An update
            // stores its value with a newline at the end, so "close" becomes "close\n".
            EXPECT_EQ(created[0].body, R"({"goal":"close\n"})");
            ASSERT_EQ(answers.size(), 1u);
            ExpectHeaders(created[0]);
            continue;
        }
        ASSERT_TRUE(created.empty()) << tag;
        ASSERT_EQ(updated.size(), 1u) << tag;
        ASSERT_EQ(stored.size(), 1u) << tag;
        EXPECT_EQ(stored[0].Param("taskId"), std::to_string(kTaskId));
        EXPECT_EQ(updated[0].body, R"({"name":"Ann Lee","role":"Rep","region":null,"goal":"close\n"})")
            << tag;
        // An update is added to a loaded value, not put in its place: "Bob\n" and "Cy Day" give
        // "Bob\n\nCy Day\n". For "S1_1_1" no mission data was loaded, so the new name stands
        // alone. The closing brace is left off here because a link entry may still follow; it is
        // added at the comparison.
        std::string mission = tag == "S1_1_1"
                                  ? R"({"invitee_name":"Cy Day\n")"
                                  : R"({"invitee_name":"Bob\n\nCy Day\n","mission_id":")" + missionId + "\"";
        if (c.readLink) {
            // A built link goes with both requests, and is stored by replacement.
            EXPECT_EQ(link, "https://s.test/f?n=Cy+Day&surveyguid=" + controller->Data().SurveyUrlGuid());
            // A GUID in its usual text form has 36 characters: 32 hexadecimal digits and 4
            // hyphens.
            EXPECT_EQ(controller->Data().SurveyUrlGuid().size(), 36u);
            // Unlike values set by an update, the link has no newline at its end.
            mission += R"(,"link":")" + link + "\"";
            for (const auto* request : {&updated[0], &stored[0]})
                EXPECT_EQ(request->Header("surveyUrl"), link) << tag;
        } else {
            for (const auto* request : {&updated[0], &stored[0]})
                EXPECT_FALSE(request->Header("surveyUrl")) << tag;
        }
        EXPECT_EQ(stored[0].body, mission + "}") << tag;
        for (const auto* request : {&updated[0], &stored[0]})
            ExpectHeaders(*request);
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_TRUE(ordered_json::parse(answers[1])["mission_id"].is_number_integer());
        // The backend reads back what was sent.
        EXPECT_EQ(backend->missions().Profile(user).dump(), updated[0].body);
        engine::Destroy(controller->gameObject());
        driver.Step();
    }
}

// The name is encoded when it is filled in, but the rest of the URL is used as it stands, so the
// space in "two words" stays in the link. The link can still be read by the conversation; just the
// surveyUrl header is left out.
TEST_F(MissionControllerTest, ALinkThatCannotTravelInAHeaderIsNotSent)
{
    auto* controller = Controller<RoleplayMissionCommon>();
    Start start;
    Initialize(controller, Task("S1_1_2", "https://s.test/f?n=%{name}&note=two words"), start);
    ASSERT_TRUE(Pump([&] { return start.ready > 0; }));
    EXPECT_NE(controller->DoRetrieveData("missionData.survey_link"), "");
    server.ClearRequests();
    Complete(controller);
    auto updated = Sent("PUT", ProfilePath());
    ASSERT_EQ(updated.size(), 1u) << "the completion still goes";
    EXPECT_FALSE(updated[0].Header("surveyUrl"));
}

// Each collected message is paired with the invitee who is current at that moment. The first goes
// to Bob, from the loaded data, and the second to Cy, whose name was added in between. A later
// update therefore does not change the name on an earlier message.
TEST_F(MissionControllerTest, MessagesArePostedForTheStoredMissionData)
{
    auto* controller = Controller<RoleplayMissionCommon>();
    Start start;
    Initialize(controller, Task("S1_1_2"), start);
    ASSERT_TRUE(Pump([&] { return start.ready > 0; }));
    controller->DoCollectSharedMessage("See you Monday");
    controller->DoUpdateData("missionData.invitee_name", "Cy");
    controller->DoCollectSharedMessage("Hi Cy");
    controller->DoRetrieveData("missionData.link");
    auto answers = Complete(controller);
    ASSERT_EQ(answers.size(), 2u);
    int64_t id = ordered_json::parse(answers[1])["mission_id"].get<int64_t>();
    EXPECT_EQ(std::to_string(id), missionId) << "the task keeps its stored mission data";

    bool posted = false;
    controller->PostSharedMessagesToBackend(id, [&] { posted = true; });
    // Checked right after the call, while the post is still under way. It relies on Complete
    // having switched off the completion's own indicator.
    EXPECT_FALSE(overlay->IsPlaying()) << "the message post shows no indicator of its own";
    ASSERT_TRUE(Pump([&] { return posted; }));
    const std::string body = R"([{"Name":"Bob","Message":"See you Monday"},{"Name":"Cy","Message":"Hi Cy"}])";
    EXPECT_EQ(backend->missions().Messages(user, id).dump(), body);
    auto sent = Sent("POST", "/v3/User/" + user + "/Message");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("userMissionDataId"), missionId);
    EXPECT_EQ(sent[0].body, body);
    EXPECT_FALSE(sent[0].Header("surveyUrl"));
    ExpectHeaders(sent[0]);

    // A refused post is logged without the answer's text, and runs no callback.
    engine::LogCapture log;
    bool again = false;
    // The backend has no mission data under this id, so it refuses the post with a 404.
    controller->PostSharedMessagesToBackend(999999, [&] { again = true; });
    // A refused post has no failure callback to wait for, so the log line itself ends the pump.
    ASSERT_TRUE(
        Pump([&] { return log.Contains(engine::LogType::Error, "E892323847: Send sms error: status 404"); }));
    EXPECT_FALSE(again);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Not found"));
}

// Two loads run for this tag and either may fail, yet the start must report one failure, with the
// status of the web error, and must not report ready as well.
TEST_F(MissionControllerTest, AFailedStartReportsTheFailureAndNeverStarts)
{
    struct Case {
        const char* name;
        int status;
    };
    // The expired token has to be the last case: nothing in the loop renews the tokens, so a case
    // after it would be refused as well.
    for (const Case c : {Case{"server error", 500}, Case{"expired token", 401}}) {
        // Removes the 500 injected by the first case. Otherwise the mission request of the second
        // case could still fail with 500 instead of 401.
        server.ClearFaults();
        if (c.status == 401)
            backend->ExpireAccessTokens();
        else
            server.InjectFault("GET", MissionDataPath(), {.status = 500, .body = R"({"message":"boom"})"});
        int authenticationErrors = 0;
        auto connection = WebRequestHelper::OnAuthenticationError.Connect([&] { ++authenticationErrors; });
        auto* controller = Controller<RoleplayMissionCommon>();
        Start start;
        engine::LogCapture log;
        Initialize(controller, Task("S1_1_2"), start);
        // Each refused request raises the session's event, the two loads included.
        ASSERT_TRUE(Pump([&] {
            // With the expired token both loads are refused, which gives two authentication events
            // but still one failed callback. A 500 raises no such event.
            return start.failed > 0 && authenticationErrors == (c.status == 401 ? 2 : 0);
        })) << c.name;
        // Gives a late ready callback or a second failure 30 frames to show up before the counts
        // are checked.
        driver.Steps(30);
        EXPECT_EQ(start.ready, 0) << c.name;
        EXPECT_EQ(start.failed, 1) << c.name;
        auto web = engine::rx::ErrorAs<WebError>(start.error);
        ASSERT_TRUE(web) << c.name;
        EXPECT_EQ(web->StatusCode, c.status) << c.name;
        EXPECT_FALSE(overlay->IsPlaying()) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogType::Error,
                                 "The mission data could not be loaded: status " + std::to_string(c.status)))
            << c.name;
        // In the 500 case only the mission request is faulted, so the profile request can succeed.
        // The profile must stay empty all the same: one half of a failed start is not taken over.
        EXPECT_TRUE(controller->Data().Profile().Empty());
        // The handler refers to a counter local to this pass of the loop, so it is disconnected
        // before the counter goes away.
        connection.Disconnect();
        engine::Destroy(controller->gameObject());
        driver.Step();
    }
}

// The controller is destroyed while the profile answer is held back for 0.5 s. The indicator it
// switched on must go with it, although neither callback will come to switch it off.
TEST_F(MissionControllerTest, ALoadStillRunningWhenTheSceneGoesLeavesNoIndicator)
{
    server.InjectFault("GET", ProfilePath(), {.delaySeconds = 0.5});
    auto* controller = Controller<RoleplayMissionCommon>();
    Start start;
    Initialize(controller, Task("S1_1_2"), start);
    EXPECT_TRUE(overlay->IsPlaying());
    engine::Destroy(controller->gameObject());
    driver.Step();
    EXPECT_FALSE(overlay->IsPlaying());
    // The 700 ms outlast the 500 ms delay, so the answer has had time to arrive. The frames after
    // it would deliver a callback if one were still attached.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    driver.Steps(10);
    EXPECT_EQ(start.ready + start.failed, 0) << "nothing calls back into a controller that is gone";
}

// The coach starts at whichever comes first, the profile's answer or its timer. Here the answer
// wins, and the timer must then do nothing.
TEST_F(MissionControllerTest, VirtualCoachStartsAtTheAnswerWhenItComesFirst)
{
    auto* controller = Controller<RoleplayVirtualCoach>();
    Start start;
    const double begin = engine::Time::timeAsDouble();
    Initialize(controller, Task("S1_VC_1"), start);
    // The answer is in before the next frame, which comes 0.2 s later.
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return Sent("GET", ProfilePath()).size() == 1; }));
    // The server has recorded the request but its answer may still be on the way. The short sleep
    // and the Poll bring it in without letting engine time advance, so the single 0.2 s step finds
    // it waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    platform::http::HttpClient::Current().Poll(5);
    driver.Step(0.2);
    ASSERT_TRUE(Pump([&] { return start.ready > 0; }));
    EXPECT_LT(start.readyAt - begin, RoleplayVirtualCoach::kStartTimeoutSeconds);
    EXPECT_TRUE(controller->IsProfileLoaded());
    EXPECT_FALSE(overlay->IsPlaying());
    EXPECT_EQ(controller->Data().Profile().ToJson(), R"({"name":"Ann Lee","role":"Rep","region":null})");
    EXPECT_TRUE(Sent("GET", MissionDataPath()).empty()) << "the coach loads the profile only";
    ExpectHeaders(Sent("GET", ProfilePath())[0]);
    // One second is past the start timeout; the next case shows that 0.6 s is enough to reach it.
    driver.Advance(1.0);
    EXPECT_EQ(start.ready, 1) << "the timer does not start it again";
}

// The timer wins here: the coach starts without a profile, and the answer that arrives later fills
// in only what the conversation has not set itself.
TEST_F(MissionControllerTest, VirtualCoachStartsAtTheTimerAndALateAnswerGoesUnderTheConversation)
{
    server.InjectFault("GET", ProfilePath(), {.delaySeconds = 1.0});
    auto* controller = Controller<RoleplayVirtualCoach>();
    Start start;
    const double begin = engine::Time::timeAsDouble();
    Initialize(controller, Task("S1_VC_1"), start);
    driver.Advance(0.6);
    ASSERT_EQ(start.ready, 1);
    // The small tolerance allows for rounding when frame times are added up.
    EXPECT_GE(start.readyAt - begin, RoleplayVirtualCoach::kStartTimeoutSeconds - 1e-6);
    EXPECT_FALSE(controller->IsProfileLoaded());
    EXPECT_EQ(controller->DoRetrieveData("userProfile.name"), "") << "not loaded yet";
    // One key that the stored profile also has and one that it lacks, to show both outcomes of the
    // later merge.
    controller->DoUpdateData("userProfile.name", "Ann B. Lee");
    controller->DoUpdateData("userProfile.goal", "grow");

    ASSERT_TRUE(Pump([&] { return controller->IsProfileLoaded(); }));
    EXPECT_EQ(start.ready, 1);
    EXPECT_FALSE(overlay->IsPlaying());
    // The conversation's name wins over the stored "Ann Lee" and is not appended to it. Role and
    // region come from the answer, and goal, which the answer lacks, is added at the end.
    EXPECT_EQ(controller->Data().Profile().ToJson(),
              R"({"name":"Ann B. Lee\n","role":"Rep","region":null,"goal":"grow\n"})");

    controller->DoUpdateData("missionData.topic", "pipeline");
    // For the coach, reading the link has no effect on the requests: neither of them carries the
    // surveyUrl header. Collected messages are not kept either.
    controller->DoRetrieveData("missionData.link");
    controller->DoCollectSharedMessage("ignored");
    EXPECT_TRUE(controller->ShareMessages().empty());
    server.ClearRequests();
    auto answers = Complete(controller);
    auto updated = Sent("PUT", ProfilePath());
    auto record = Sent("POST", "/v3/VirtualCoach/" + user);
    ASSERT_EQ(updated.size(), 1u);
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(updated[0].body, R"({"name":"Ann B. Lee\n","role":"Rep","region":null,"goal":"grow\n"})");
    EXPECT_EQ(record[0].Param("taskId"), std::to_string(kTaskId));
    // The first 22 characters are exactly {"topic":"pipeline\n", with the newline escaped as two
    // characters. The entries after the comma are not compared.
    EXPECT_EQ(record[0].body.substr(0, 22), R"({"topic":"pipeline\n",)") << "only the conversation's entries";
    for (const auto* request : {&updated[0], &record[0]}) {
        ExpectHeaders(*request);
        EXPECT_FALSE(request->Header("surveyUrl"));
    }
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(ordered_json::parse(answers[1])["mission_id"].is_number_integer());
}

// A failed profile load does not fail the coach's start; the timer still starts it. The profile
// was never read, so a PUT with just the name would wipe out the stored role and region. The
// completion therefore leaves the profile alone.
TEST_F(MissionControllerTest, VirtualCoachAfterAFailedLoadSendsOnlyItsRecord)
{
    server.InjectFault("GET", ProfilePath(), {.status = 500, .body = R"({"message":"boom"})"});
    auto* controller = Controller<RoleplayVirtualCoach>();
    Start start;
    Initialize(controller, Task("S1_VC_1"), start);
    // No callback reports the failed load, so the indicator going off is the sign that it has
    // ended.
    ASSERT_TRUE(Pump([&] { return !overlay->IsPlaying(); }));
    EXPECT_EQ(start.ready, 0) << "the failure waits for the timer";
    driver.Advance(0.6);
    EXPECT_EQ(start.ready, 1);
    EXPECT_EQ(start.failed, 0);
    controller->DoUpdateData("userProfile.name", "Only me");
    server.ClearRequests();
    auto answers = Complete(controller);
    EXPECT_TRUE(Sent("PUT", ProfilePath()).empty()) << "the stored profile is not overwritten";
    EXPECT_EQ(Sent("POST", "/v3/VirtualCoach/" + user).size(), 1u);
    ASSERT_EQ(answers.size(), 2u);
    // The profile's place in the answers is kept with an empty string, so the record's answer is
    // still the second entry.
    EXPECT_EQ(answers[0], "");
    EXPECT_EQ(backend->missions().Profile(user)["name"], "Ann Lee");
}
