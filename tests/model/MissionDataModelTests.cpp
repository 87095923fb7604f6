/*
 * Checks which HTTP request each MissionDataModel operation sends, and how a model without a
 * backend fails. A local DevServer answers "{}" under /api/ and records what arrives. The main
 * test walks a table of cases: each holds a function that starts one operation, and the fixture
 * runs it, pumps the driver until the answer ends and hands back the recorded request for
 * comparison. The server has to be started before the test API service is created, because the
 * service takes the server's base URL.
 */
#include "ApiServiceSupport.h"
#include "CoreGameModelSupport.h"
#include "devserver/DevServer.h"
#include "engine/testing/TestDriver.h"
#include "model/missions/MissionDataModel.h"
#include "model/ports/BackendUnavailable.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Model = model::MissionDataModel;
using Send = std::function<Model::Answer(const Model&)>;

class MissionDataModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These three methods cover every case in the table.
        for (const char* method : {"GET", "POST", "PUT"})
            server.RoutePrefix(method, "/api/",
                               [](const devserver::Request&) { return devserver::Response::Json("{}"); });
        server.Start();
        model_test::CreateTestApiService(server.BaseUrl());
    }

    // Sends, waits for the answer, and gives the one request the server saw.
    devserver::Request Sent(const Send& send)
    {
        // Clearing first makes the count below belong to this operation alone, although all the
        // cases share one server.
        server.ClearRequests();
        bool ended = false;
        send(missions).Subscribe([&](const std::string&) { ended = true; },
                                 [&](std::exception_ptr) { ended = true; });
        EXPECT_TRUE(model_test::PumpUntil(driver, [&] { return ended; }));
        auto requests = server.Requests();
        EXPECT_EQ(requests.size(), 1u);
        // A missing request is reported by the check above and then replaced by an empty one, so
        // the caller can go on comparing without reading past the end of the list.
        return requests.empty() ? devserver::Request{} : requests[0];
    }

    devserver::DevServer server;
    engine::testing::TestDriver driver;
    // Built together with the fixture, so before SetUp starts the server.
    Model missions{model_test::TestBackend()};
};

// Every operation sends its one request, with the token and the JSON type (or the caller's
// headers), and its body byte for byte.
TEST_F(MissionDataModelTest, EachOperationSendsItsRequestWithItsHeadersAndBody)
{
    // Only this set holds surveyUrl, which tells the caller's headers from the ones the model
    // builds itself.
    const Model::Headers survey{{"Authorization", "Bearer token-1"},
                                {"Content-Type", "application/json"},
                                {"surveyUrl", "https://s.example/1"}};
    struct Case {
        const char* name;
        Send send;
        const char* method;
        const char* target;
        const char* body;
        bool withSurveyUrl;
    };
    // The id u%40x is already escaped and must reach the server unchanged, not as u%2540x. The
    // body with the é checks that text outside ASCII is not re-encoded on the way.
    const std::vector<Case> cases{
        {"profile", [](const Model& m) { return m.GetProfile("u%40x"); }, "GET",
         "/api/v4/UserProfile/u%40x/UserProfile", "", false},
        {"new profile", [&](const Model& m) { return m.PostProfile("u", R"({"a":"é"})", survey); }, "POST",
         "/api/v4/UserProfile/u/UserProfile", R"({"a":"é"})", true},
        {"profile update", [&](const Model& m) { return m.PutProfile("u", "{}", m.JsonHeaders()); }, "PUT",
         "/api/v4/UserProfile/u/UserProfile", "{}", false},
        {"mission data", [](const Model& m) { return m.GetMissionData("u", 41); }, "GET",
         "/api/v4/User/u/MissionData/41", "", false},
        {"store", [&](const Model& m) { return m.PostMissionData("u", 41, R"({"b":1})", survey); }, "POST",
         "/api/v3/User/u/MissionData?taskId=41", R"({"b":1})", true},
        {"store update", [](const Model& m) { return m.PutMissionData("u", 41, 7, "{}", m.JsonHeaders()); },
         "PUT", "/api/v3/User/u/MissionData?taskId=41&missionId=7", "{}", false},
        {"messages", [](const Model& m) { return m.PostMessages("u", 9, "[]"); }, "POST",
         "/api/v3/User/u/Message?userMissionDataId=9", "[]", false},
        {"coach record", [](const Model& m) { return m.PostVirtualCoach("u", 41, "{}", m.JsonHeaders()); },
         "POST", "/api/v3/VirtualCoach/u?taskId=41", "{}", false},
        {"coach note", [](const Model& m) { return m.PutVirtualCoach("u", 5, "{}"); }, "PUT",
         "/api/v3/VirtualCoach/u?dataId=5", "{}", false},
        {"surveys", [](const Model& m) { return m.GetSurveys(Model::Surveys::V3, "u", "41", "0"); }, "GET",
         "/api/v3/User/u/Surveys/41?missionId=0", "", false},
        {"surveys v4", [](const Model& m) { return m.GetSurveys(Model::Surveys::V4, "u", "41", "0"); }, "GET",
         "/api/v4/User/u/Surveys/41?missionId=0", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = Sent(c.send);
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
        // Calls that take no headers must carry these two as well. A missing header becomes an
        // empty string here and fails the comparison.
        EXPECT_EQ(request.Header("Authorization").value_or(""), "Bearer token-1");
        EXPECT_EQ(request.Header("Content-Type").value_or(""), "application/json");
        EXPECT_EQ(request.Header("surveyUrl").has_value(), c.withSurveyUrl);
    }
}

// A null backend is an accepted state: the calls still return something to subscribe to, and the
// failure arrives through the error callback.
TEST(MissionDataModel, WithoutABackendEveryRequestFailsAsUnavailable)
{
    engine::testing::TestDriver driver;
    const Model missions{nullptr};
    // With no backend there is no token, so Authorization is absent rather than empty.
    EXPECT_EQ(missions.JsonHeaders(), (Model::Headers{{"Content-Type", "application/json"}}));
    for (const auto& send : std::vector<Send>{
             [](const Model& m) { return m.GetProfile("u"); },
             [](const Model& m) { return m.PostMissionData("u", 1, "{}", m.JsonHeaders()); },
             [](const Model& m) { return m.PutVirtualCoach("u", 1, "{}"); },
         }) {
        // A value, or an error of another type, leaves this false.
        bool unavailable = false;
        send(missions).Subscribe([](const std::string&) {},
                                 [&](std::exception_ptr error) {
                                     try {
                                         std::rethrow_exception(error);
                                     } catch (const model::BackendUnavailable&) {
                                         unavailable = true;
                                     } catch (...) {
                                     }
                                 });
        EXPECT_TRUE(model_test::PumpUntil(driver, [&] { return unavailable; }));
    }
}

} // namespace
