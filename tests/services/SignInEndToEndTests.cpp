#include "platform/crypto/Crypto.h"
#include "platform/webview/WebView.h"
#include "services/ApiService.h"
#include "services/login/LoginWebView.h"
#include "tests/services/SignInTestSupport.h"

#include <gtest/gtest.h>

using signin_test::SignInWorld;

namespace {

class SignInEndToEnd : public ::testing::Test {
protected:
    void TearDown() override
    {
        world.EndRun();
        // Whatever happened, no log line may carry a secret of the run.
        std::vector<std::string> secrets{world.identity.options().clientSecret};
        for (const auto& r : world.server.Requests("POST", "/oauth/token")) {
            auto body = nlohmann::json::parse(r.body, nullptr, false);
            for (const char* key : {"code", "refresh_token", "code_verifier"})
                if (body.is_object() && body.contains(key) && !body[key].get<std::string>().empty())
                    secrets.push_back(body[key].get<std::string>());
        }
        for (const auto& r : world.server.Requests("GET", "/userinfo"))
            if (auto h = r.Header("Authorization"))
                secrets.push_back(h->substr(7));
        secrets.insert(secrets.end(), extraSecrets.begin(), extraSecrets.end());
        for (const auto& line : world.logLines) {
            EXPECT_EQ(line.find("auth/callback?"), std::string::npos) << line;
            for (const auto& secret : secrets)
                EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
        }
    }

    // Signs in through the web view from scratch and returns the stored access token.
    void FirstSignIn()
    {
        world.StartRun();
        ASSERT_TRUE(world.RunUntilScene("Main"));
        extraSecrets.push_back(world.TokenFileJson()["AccessToken"].get<std::string>());
        extraSecrets.push_back(world.TokenFileJson()["RefreshToken"].get<std::string>());
    }

    SignInWorld world;
    std::vector<std::string> extraSecrets;
};

} // namespace

TEST_F(SignInEndToEnd, FirstRunSignsInThroughTheWebViewThenTheSecondRunRenewsSilently)
{
    world.identity.SetApiLocale("zh");
    auto& driver = world.StartRun();
    driver.Advance(0.2);
    EXPECT_EQ(world.ActiveScene(), "Start");
    driver.Advance(0.1);
    EXPECT_EQ(world.ActiveScene(), "Login");

    auto* login = engine::FindObjectOfType<LoginWebView>();
    ASSERT_NE(login, nullptr);
    auto* view = login->GetWebView();
    ASSERT_NE(view, nullptr) << "no token file: the sign-in page shows";
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->CacheClearCount(), 1);
    EXPECT_EQ(view->Frame().width, 1080);
    EXPECT_TRUE(login->AuthorizationUrl().starts_with(login->LoginUrl() + "&state="));
    EXPECT_NE(login->LoginUrl().find("scope=openid%20profile%20email%20offline_access"), std::string::npos);

    ASSERT_TRUE(world.RunUntilScene("Main"));
    world.Settle();
    ASSERT_EQ(world.Count("GET", "/authorize"), 1u);
    auto authorize = world.server.Requests("GET", "/authorize")[0];
    EXPECT_EQ(authorize.Param("code_challenge_method"), "S256");
    EXPECT_FALSE(authorize.Param("state").empty());

    ASSERT_EQ(world.Count("POST", "/oauth/token"), 1u);
    EXPECT_EQ(world.Count("GET", "/userinfo"), 1u);
    auto exchange = nlohmann::json::parse(world.server.Requests("POST", "/oauth/token")[0].body);
    EXPECT_EQ(exchange["grant_type"], "authorization_code");
    EXPECT_EQ(platform::Crypto::PkceChallenge(exchange["code_verifier"].get<std::string>()),
              authorize.Param("code_challenge"));

    auto perms = std::filesystem::status(world.TokenFile()).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto tokens = world.TokenFileJson();
    const std::string firstAccess = tokens["AccessToken"];
    const std::string refresh = tokens["RefreshToken"];
    extraSecrets.insert(extraSecrets.end(), {firstAccess, refresh});
    EXPECT_TRUE(world.identity.IsAccessTokenValid(firstAccess));
    EXPECT_EQ(tokens["RegionCode"], "zh");
    EXPECT_EQ(ApiService::Instance()->AccessToken(), firstAccess);
    EXPECT_TRUE(world.RunUntil([] { return PersistentService::Instance()->IsEssentialDataWasLoaded(); }))
        << "the session loads for the signed-in trainee";
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Log, "Region code = zh"));

    // The second run: the stored refresh token renews without any page.
    world.server.ClearRequests();
    world.StartRun();
    ASSERT_TRUE(world.RunUntilScene("Main"));
    EXPECT_EQ(world.Count("GET", "/authorize"), 0u);
    EXPECT_EQ(world.Count("POST", "/oauth/token"), 1u);
    EXPECT_EQ(engine::FindObjectOfType<platform::WebView>(), nullptr);
    auto renewed = world.TokenFileJson();
    extraSecrets.push_back(renewed["AccessToken"]);
    EXPECT_NE(renewed["AccessToken"], firstAccess);
    EXPECT_EQ(renewed["RefreshToken"], refresh);
    EXPECT_EQ(renewed["RegionCode"], "zh");
    EXPECT_EQ(ApiService::Instance()->AccessToken(), renewed["AccessToken"]);
}

TEST_F(SignInEndToEnd, RotatedRefreshTokensAreStoredSoTheNextRenewalWorks)
{
    FirstSignIn();
    world.identity.SetRotateRefreshTokens(true);
    const std::string original = world.TokenFileJson()["RefreshToken"];
    for (int run = 0; run < 2; ++run) {
        world.StartRun();
        ASSERT_TRUE(world.RunUntilScene("Main")) << "run " << run;
        extraSecrets.push_back(world.TokenFileJson()["RefreshToken"]);
        extraSecrets.push_back(world.TokenFileJson()["AccessToken"]);
    }
    EXPECT_NE(world.TokenFileJson()["RefreshToken"], original);
    EXPECT_EQ(world.Count("GET", "/authorize"), 1u) << "never sent back to the sign-in page";
}

TEST_F(SignInEndToEnd, AForgedCallbackWithAnotherStateIsIgnored)
{
    auto& driver = world.StartRun();
    ASSERT_TRUE(world.RunUntil([&] { return world.ActiveScene() == "Login"; }));
    driver.Step(); // the screen starts and opens the page
    auto* view = engine::FindObjectOfType<platform::WebView>();
    ASSERT_NE(view, nullptr);
    view->InjectNavigation("voxla://auth/callback?code=forged-code&state=forged-state");
    view->InjectNavigation("voxla://auth/callback?access_token=a1&refresh_token=r1&state=forged-state");
    ASSERT_TRUE(world.RunUntilScene("Main"));
    world.Settle();
    ASSERT_EQ(world.Count("POST", "/oauth/token"), 1u);
    auto body = nlohmann::json::parse(world.server.Requests("POST", "/oauth/token")[0].body);
    EXPECT_NE(body["code"], "forged-code");
    EXPECT_NE(world.TokenFileJson()["AccessToken"], "a1");
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Warning, "ignored a sign-in callback"));
    extraSecrets.insert(extraSecrets.end(), {"forged-code", world.TokenFileJson()["AccessToken"]});
}

TEST_F(SignInEndToEnd, AnErrorCallbackReloadsTheAuthorisationUrlWithTheEncodedText)
{
    world.identity.SetAuthorizeError("access_denied", "Denied&prompt=none");
    world.StartRun();
    ASSERT_TRUE(world.RunUntil([&] { return world.Count("GET", "/authorize") >= 2; }));
    world.Settle();
    auto* login = engine::FindObjectOfType<LoginWebView>();
    auto* view = login->GetWebView();
    const std::string expected =
        login->AuthorizationUrl() + "&error=Error%20Authenticating%3A%20Denied%26prompt%3Dnone";
    EXPECT_EQ(view->Url(), expected);
    auto reload = world.server.Requests("GET", "/authorize")[1];
    EXPECT_EQ(reload.Param("error"), "Error Authenticating: Denied&prompt=none");
    EXPECT_EQ(reload.Param("prompt"), "") << "the reflected text cannot add parameters";
    EXPECT_EQ(world.ActiveScene(), "Login");
    EXPECT_EQ(world.Count("POST", "/oauth/token"), 0u);
}

TEST_F(SignInEndToEnd, ARejectedRefreshTokenEndsOnTheSignInPage)
{
    world.WriteTokenFile("old-access", "dead-refresh-token", "zh");
    extraSecrets.insert(extraSecrets.end(), {"old-access", "dead-refresh-token"});
    world.StartRun();
    ASSERT_TRUE(world.RunUntil([&] { return world.Count("GET", "/authorize") == 1; }));
    EXPECT_EQ(world.popupShown, 0);
    EXPECT_EQ(world.Count("POST", "/oauth/token"), 1u) << "the dead token is not sent again";
    ASSERT_TRUE(world.RunUntilScene("Main"));
    auto tokens = world.TokenFileJson();
    extraSecrets.insert(extraSecrets.end(), {tokens["AccessToken"], tokens["RefreshToken"]});
    EXPECT_NE(tokens["RefreshToken"], "dead-refresh-token");
    EXPECT_EQ(tokens["RegionCode"], "en") << "the sign-out reset forgot the old region";
}

TEST_F(SignInEndToEnd, ARenewalWithoutAnswerShowsTheConnectionPopupWhoseRetryRenewsAgain)
{
    const std::string refresh = world.identity.IssueRefreshToken();
    world.WriteTokenFile("old-access", refresh, "en");
    extraSecrets.insert(extraSecrets.end(), {"old-access", refresh});
    world.server.InjectFault("POST", "/oauth/token", devserver::Fault{.neverAnswer = true, .times = 1});
    world.StartRun();
    platform::http::HttpClient::Current().SetStallTimeout(1);
    ASSERT_TRUE(world.RunUntil([&] { return world.popupShown == 1; }));
    EXPECT_EQ(world.ActiveScene(), "Login");
    EXPECT_TRUE(std::filesystem::exists(world.TokenFile())) << "a connection failure keeps the tokens";
    ASSERT_TRUE(world.popupRetry);
    world.popupRetry();
    ASSERT_TRUE(world.RunUntilScene("Main"));
    EXPECT_EQ(world.Count("POST", "/oauth/token"), 2u);
    EXPECT_EQ(world.Count("GET", "/authorize"), 0u);
    auto tokens = world.TokenFileJson();
    extraSecrets.push_back(tokens["AccessToken"]);
    EXPECT_EQ(tokens["RefreshToken"], refresh);
}

TEST_F(SignInEndToEnd, TheVersionCheckClearsCachesOnANewVersionOnly)
{
    FirstSignIn();
    const std::string data = world.DataFolder();
    auto makeCaches = [&] {
        std::ofstream(data + "/core.zarvo") << "cache";
        std::filesystem::create_directories(data + "/Web/pkg");
        std::ofstream(data + "/Web/pkg/index.html") << "page";
    };
    makeCaches();
    world.StartRun("2.0.0");
    ASSERT_TRUE(world.RunUntilScene("Main"));
    EXPECT_TRUE(std::filesystem::exists(data + "/core.zarvo"));
    EXPECT_TRUE(std::filesystem::exists(data + "/Web/pkg/index.html"));

    world.StartRun("2.1.0");
    ASSERT_TRUE(world.RunUntilScene("Main"));
    EXPECT_FALSE(std::filesystem::exists(data + "/core.zarvo"));
    EXPECT_FALSE(std::filesystem::exists(data + "/Web"));
    EXPECT_TRUE(std::filesystem::exists(world.TokenFile())) << "the token file stays";
    EXPECT_EQ(world.Count("GET", "/authorize"), 1u) << "renewed silently after the update";
    extraSecrets.push_back(world.TokenFileJson()["AccessToken"]);
}

TEST_F(SignInEndToEnd, WhateverStopsTheSignInPageTheConnectionPopupsRetryShowsItAgain)
{
    struct Case {
        const char* name;
        devserver::Fault fault;
        bool destroyView;
    };
    const Case cases[] = {
        {"a load error", devserver::Fault{.dropAfterBytes = 0, .times = 1}, false},
        {"an error status", devserver::Fault{.status = 503, .body = "busy", .times = 1}, false},
        {"no answer in time", devserver::Fault{.neverAnswer = true, .times = 1}, false},
        {"the view destroyed", devserver::Fault{.delaySeconds = 30, .times = 1}, true},
    };
    // Long and uneven frames, as on a busy machine.
    const double steps[] = {0.7, 0.004, 2.5, 0.05, 1.3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(world.TokenFile());
        world.server.ClearFaults();
        world.server.InjectFault("GET", "/authorize", c.fault);
        const size_t authorizes = world.Count("GET", "/authorize");
        auto& driver = world.StartRun();
        platform::http::HttpClient::Current().SetStallTimeout(1);
        size_t frame = 0;
        auto run = [&](const std::function<bool()>& done) {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!done() && std::chrono::steady_clock::now() < until) {
                platform::http::HttpClient::Current().Poll(5);
                driver.Step(steps[frame++ % std::size(steps)]);
            }
            return done();
        };
        ASSERT_TRUE(run([&] { return world.Count("GET", "/authorize") > authorizes; }));
        if (c.destroyView) {
            auto* login = engine::FindObjectOfType<LoginWebView>();
            ASSERT_NE(login, nullptr);
            ASSERT_NE(login->GetWebView(), nullptr);
            engine::Destroy(login->GetWebView()->gameObject());
        }
        ASSERT_TRUE(run([&] { return world.popupShown == 1; }));
        EXPECT_EQ(world.ActiveScene(), "Login");
        ASSERT_TRUE(world.popupRetry);
        world.popupRetry();
        ASSERT_TRUE(run([&] { return world.ActiveScene() == "Main"; }));
        EXPECT_EQ(world.popupShown, 1);
        EXPECT_EQ(world.Count("GET", "/authorize"), authorizes + 2) << "the retry showed the page again";
        world.popupShown = 0;
        extraSecrets.push_back(world.TokenFileJson()["AccessToken"].get<std::string>());
        extraSecrets.push_back(world.TokenFileJson()["RefreshToken"].get<std::string>());
    }
}
