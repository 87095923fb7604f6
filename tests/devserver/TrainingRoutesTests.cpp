/*
 * Exercises the training, content and subscription routes over HTTP against a server running on
 * the local machine. For each test the fixture starts the server and fills the training and
 * content routes with the sample world; the tests then send requests and compare statuses and
 * bodies. The second test also reads the subscription state directly from its route object.
 */
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/SampleWorld.h"
#include "devserver/SubscriptionRoutes.h"
#include "devserver/TrainingRoutes.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using devserver::SampleWorld;

class TrainingRoutesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server starts first because its port goes into the address handed to Install.
        server.Start();
        SampleWorld::Install(training, content, "//127.0.0.1:" + std::to_string(server.port()), "tok", "pw");
    }
    // Each call makes a new client, so no connection or header carries over from one request to
    // the next.
    httplib::Client Client() { return httplib::Client("127.0.0.1", server.port()); }

    // Declared before the routes because their initialisers take it. Members are destroyed in
    // reverse order, so the server also outlives them.
    devserver::DevServer server;
    devserver::TrainingRoutes training{server, "/api/"};
    devserver::ContentRoutes content{server};
    devserver::SubscriptionRoutes subscriptions{server, "/api/"};
};

TEST_F(TrainingRoutesTest, AnswersByTokenAndModuleAndRefusesWhatItDoesNotKnow)
{
    struct Case {
        std::string path;
        std::string token;
        int status;
        std::string bodyHas;
    };
    // An unknown token and a missing one get the same 404. For modules, a number without training
    // data is a 404, while an id that is not a number is a 400.
    const Case cases[] = {
        {"/api/v3/Users/UserInfo", "tok", 200, SampleWorld::kUserId},
        {"/api/v3/Users/UserInfo", "other", 404, "Can not find user with external id"},
        {"/api/v3/Users/UserInfo", "", 404, "Can not find user with external id"},
        {"/api/v4/Modules/GetTrainingData?userGuid=u&moduleId=10", "tok", 200, "\"elx\""},
        {"/api/v4/Modules/GetTrainingData?userGuid=u&moduleId=11", "tok", 404, "No module 11"},
        {"/api/v4/Modules/GetTrainingData?userGuid=u&moduleId=x", "tok", 400, "moduleId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.token);
        httplib::Headers headers;
        // An empty token means no Authorization header at all, not a "Bearer " with nothing after
        // it.
        if (!c.token.empty())
            headers.emplace("Authorization", "Bearer " + c.token);
        auto res = Client().Get(c.path, headers);
        // The result is empty when no response arrived, so this must hold before the status and
        // body are read.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_NE(res->body.find(c.bodyHas), std::string::npos) << res->body;
    }
    auto info = nlohmann::json::parse(
        Client().Get("/api/v3/Users/UserInfo", {{"Authorization", "Bearer tok"}})->body);
    EXPECT_EQ(info["TrainingPrograms"][0]["Modules"].size(), 2u);
}

TEST_F(TrainingRoutesTest, SubscriptionsAndViewStatesAreCreatedOnceThenUpdated)
{
    // The two requests differ in isInterested, True here and False in the update, so the final map
    // shows which one was applied last.
    const std::string create =
        "/api/PackageSubscriptions/New?userExternalId=u&packageExternalId=p&isInterested=True";
    const std::string update =
        "/api/PackageSubscriptions/Update?userExternalId=u&packageExternalId=p&isInterested=False";
    // The order matters: updating before anything exists is refused, the first create succeeds, a
    // repeated create is refused, and only then does the update go through.
    EXPECT_EQ(Client().Put(update, "", "application/json")->status, 400);
    EXPECT_EQ(Client().Post(create, "fakeData", "text/plain")->status, 200);
    EXPECT_EQ(Client().Post(create, "fakeData", "text/plain")->status, 400);
    EXPECT_EQ(Client().Put(update, "", "application/json")->status, 200);
    EXPECT_EQ(subscriptions.Packages("u"), (std::map<std::string, bool>{{"p", false}}));

    // One body serves both create and update, since the user, module and guideline in it stay the
    // same throughout.
    const std::string state = R"({"extUserId":"u","moduleId":10,"guideLineExternalId":"g","isView":true})";
    EXPECT_EQ(Client().Put("/api/v1/GuidelineStatuses/UpdateView", state, "application/json")->status, 400);
    EXPECT_EQ(Client().Post("/api/v1/GuidelineStatuses", state, "application/json")->status, 200);
    EXPECT_EQ(Client().Post("/api/v1/GuidelineStatuses", state, "application/json")->status, 400);
    EXPECT_EQ(Client().Put("/api/v1/GuidelineStatuses/UpdateView", state, "application/json")->status, 200);
    // Valid JSON of the wrong shape, an array instead of an object, is refused as well.
    EXPECT_EQ(Client().Post("/api/v1/GuidelineStatuses", "[]", "application/json")->status, 400);
    auto statuses = nlohmann::json::parse(Client().Get("/api/v1/GuidelineStatuses?userExternalId=u")->body);
    // A single entry shows that neither the repeated create nor the refused array added one.
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0]["guideLineExternalId"], "g");
}

} // namespace
