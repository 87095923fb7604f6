// The token owner in the running app against the local backend: a renewal that outlives the
// sign-out, and which refusals of the token endpoint sign out.
#include "engine/testing/UiDriver.h"
#include "model/CoreGameModel.h"
#include "platform/http/HttpClient.h"
#include "platform/reachability/Reachability.h"
#include "services/ApiService.h"
#include "tests/services/SessionTestSupport.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using session_test::SessionWorld;

namespace {

class TokenRenewalEndToEnd : public ::testing::Test {
protected:
    // Frames of a quarter second, so that the sign-out's five seconds of waiting pass in far less
    // real time than a delayed answer of the token endpoint takes.
    bool DriveCoarsely(const std::function<bool()>& done, double realSeconds = 15)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            platform::http::HttpClient::Current().Poll(5);
            world.driver->Step(0.25);
        }
        return true;
    }
    // Expires the access tokens and lets one request meet the 401, which starts a renewal that
    // the token endpoint answers after `delaySeconds`.
    void StartASlowRenewal(double delaySeconds)
    {
        world.server.InjectFault("POST", "/oauth/token",
                                 devserver::Fault{.delaySeconds = delaySeconds, .times = 1});
        world.backend->ExpireAccessTokens();
        SessionWorld::Session().GetCoreGameModel()->RefreshTrainingProgress().Subscribe(
            [](const UserProgress&) {}, [](std::exception_ptr) {});
        ASSERT_TRUE(world.Drive([] { return SessionWorld::Session().IsRenewingAccessToken(); }));
    }
    bool NothingInFlight() const { return platform::http::HttpClient::Current().activeCount() == 0; }
    void ExpectSignedOutForGood()
    {
        EXPECT_FALSE(std::filesystem::exists(world.TokenFile()));
        EXPECT_EQ(ApiService::Instance()->AccessToken(), "");
        EXPECT_EQ(ApiService::Instance()->AuthorizationHeaderValue(), "Bearer ");
        EXPECT_TRUE(SessionWorld::Session().GetLoginModel().RefreshToken.empty());
        EXPECT_FALSE(SessionWorld::Session().IsRenewingAccessToken());

        // The next start shows the sign-in page instead of opening "Main" as the trainee who left.
        const size_t renewals = world.Count("POST", "/oauth/token");
        const size_t pages = world.Count("GET", "/authorize");
        world.StartRun();
        ASSERT_TRUE(world.RunUntil([&] { return world.Count("GET", "/authorize") > pages; }));
        world.Settle();
        EXPECT_EQ(world.Count("POST", "/oauth/token"), renewals);
        EXPECT_EQ(world.ActiveScene(), "Login");
    }

    SessionWorld world;
};

} // namespace

TEST_F(TokenRenewalEndToEnd, ARenewalAnsweredAfterTheTraineesOwnSignOutBringsNoTokenBack)
{
    ASSERT_TRUE(world.StartToAllLoaded());
    // The sign-in page of the next start stays up instead of signing in again by itself.
    world.server.InjectFault("GET", "/authorize", devserver::Fault{.status = 503});
    StartASlowRenewal(2.5);

    SessionWorld::Session().LogoutByUser();
    ASSERT_TRUE(DriveCoarsely([&] { return world.ActiveScene() == "Login"; }));
    EXPECT_FALSE(NothingInFlight()) << "the sign-out waited its five seconds, not for the renewal";
    EXPECT_FALSE(std::filesystem::exists(world.TokenFile()));

    ASSERT_TRUE(world.Drive([&] { return NothingInFlight(); }));
    world.Settle();
    ExpectSignedOutForGood();
}

TEST_F(TokenRenewalEndToEnd, ARenewalAnsweredAfterAnOfflineSignOutBringsNoTokenBack)
{
    ASSERT_TRUE(world.StartToAllLoaded());
    world.server.InjectFault("GET", "/authorize", devserver::Fault{.status = 503});
    StartASlowRenewal(1);
    {
        platform::Reachability offline(platform::NetworkReachability::NotReachable);
        SessionWorld::Session().OnUserLoggedOut();
        EXPECT_FALSE(std::filesystem::exists(world.TokenFile())) << "the reset runs at once";
        EXPECT_FALSE(SessionWorld::Session().IsRenewingAccessToken());
        ASSERT_TRUE(world.Drive([&] { return NothingInFlight(); }));
        world.Settle();
    }
    ExpectSignedOutForGood();
}

TEST_F(TokenRenewalEndToEnd, ADeadRefreshTokenSignsOutOnBothRoadsAndAServiceThatAsksToWaitOffersARetry)
{
    struct Case {
        const char* what;
        bool atStart; // the silent renewal of the sign-in screen, else the session's after a 401
        int status;
        bool signsOut;
    };
    const Case cases[] = {
        {"404 once loaded", false, 404, true},
        {"429 once loaded", false, 429, false},
        {"410 at start", true, 410, true},
        {"408 at start", true, 408, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SessionWorld one;
        ASSERT_TRUE(one.StartToAllLoaded());
        one.server.ClearRequests();
        const std::string refresh = one.TokenFileJson()["RefreshToken"];
        one.server.InjectFault("POST", "/oauth/token", devserver::Fault{.status = c.status, .times = 1});
        if (c.atStart) {
            one.StartRun();
        } else {
            one.backend->ExpireAccessTokens();
            SessionWorld::Session().GetCoreGameModel()->RefreshTrainingProgress().Subscribe(
                [](const UserProgress&) {}, [](std::exception_ptr) {});
        }
        ASSERT_TRUE(one.Drive([&] { return one.Count("POST", "/oauth/token") == 1u; }));
        if (c.signsOut) {
            // The sign-out reset ends on the sign-in page, through which the trainee signs in anew.
            ASSERT_TRUE(one.Drive([&] { return one.Count("GET", "/authorize") == 1u; }));
            ASSERT_TRUE(one.Drive([&] { return one.ActiveScene() == "Main"; }));
            EXPECT_EQ(one.popupShown, 0);
            EXPECT_NE(one.TokenFileJson()["RefreshToken"], refresh);
            EXPECT_EQ(one.Count("POST", "/oauth/token"), 2u) << "the dead token is not sent again";
            continue;
        }
        ASSERT_TRUE(one.Drive([&] { return one.popupShown == 1; }));
        EXPECT_EQ(one.ActiveScene(), c.atStart ? "Login" : "Main");
        EXPECT_EQ(one.TokenFileJson()["RefreshToken"], refresh) << "the session stays";
        ASSERT_TRUE(one.popupRetry);
        one.popupRetry();
        ASSERT_TRUE(one.Drive([&] { return one.Count("POST", "/oauth/token") == 2u; }));
        ASSERT_TRUE(one.Drive(
            [&] { return !SessionWorld::Session().IsRenewingAccessToken() && one.ActiveScene() == "Main"; }));
        EXPECT_TRUE(one.identity.IsAccessTokenValid(one.TokenFileJson()["AccessToken"]));
        EXPECT_EQ(one.Count("GET", "/authorize"), 0u);
    }
}
