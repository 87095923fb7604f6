/*
 * Runs the developer screens against an HTTP server on loopback, comparing what the server
 * received with what the screen logged. The fixture installs the routes, starts the server and
 * then builds a screen pointing at it. Requests finish over later frames, so a test calls the
 * screen, pumps the driver until an expected line appears and then inspects the recorded requests.
 * The log is cleared before a step that repeats an earlier line, as the old one would end the wait
 * at once. The settings, frame rate, dashboard and placeholder tests need only a driver.
 */
#include "devserver/DevServer.h"
#include "devserver/IdentityService.h"
#include "engine/Application.h"
#include "engine/Lifetime.h"
#include "engine/Time.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "platform/http/HttpClient.h"
#include "platform/http/WebRequest.h"
#include "services/devtools/DebugDashboardController.h"
#include "services/devtools/DeveloperSettings.h"
#include "services/devtools/FPSDisplay.h"
#include "services/devtools/HttpClientTestScreen.h"
#include "services/devtools/TestApiServices.h"
#include "services/devtools/TestClass.h"
#include "services/devtools/TestCompression.h"
#include "tests/platform/HttpTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using engine::testing::TestDriver;

namespace {

// kUserPath holds this id with the bar escaped as %7C, so the two have to change together.
constexpr const char* kUserId = "auth0|dev-trainee";
constexpr const char* kUserPath = "/api/v2/users/auth0%7Cdev-trainee";
// Each token has its own text, so a recorded header shows which credential a request used.
constexpr const char* kIdToken = "id-token-for-tests";
constexpr const char* kManagementToken = "management-token-for-tests";
constexpr const char* kPutToken = "put-token-for-tests";
// What the user answers carry: personal data that must never reach the log.
constexpr const char* kProfileBody =
    R"({"Nickname":"kim.dev","Email":"kim@voxla.dev","PhoneNumber":"+44 7700 900123","Job":"Dev"})";

// The identity service on loopback, plus the user routes the screen calls, and one screen.
class DevToolsWorld : public ::testing::Test {
protected:
    // The order matters: routes go in before the server starts, and the screen is built last
    // because it needs the running server's base URL.
    void SetUp() override
    {
        identity.Install(server);
        // The screen asks for "userinfo/"; the identity service judges the token.
        server.Route("GET", "/userinfo/", [this](const devserver::Request& r) {
            // A missing header becomes an empty string and is answered with 401. The prefix test
            // also guards substr(7), which would throw on a string shorter than the seven
            // characters of "Bearer ".
            auto auth = r.Header("Authorization").value_or("");
            if (!auth.starts_with("Bearer ") || !identity.IsAccessTokenValid(auth.substr(7)))
                return devserver::Response::Text("Unauthorized", 401);
            return devserver::Response::Json(nlohmann::json{
                {"sub", identity.options().subject},
                {"email",
                 identity.options().email}}.dump());
        });
        // Accepts only the id token, so a 200 from this route shows that the screen sent that one
        // and not another.
        server.Route("GET", kUserPath, [](const devserver::Request& r) {
            if (r.Header("Authorization") != std::string("Bearer ") + kIdToken)
                return devserver::Response::Text("Unauthorized", 401);
            return devserver::Response::Json(kProfileBody);
        });
        // Takes any credential. The tests check the recorded header instead, as the phone and
        // email changes use different tokens.
        server.Route("PATCH", kUserPath,
                     [](const devserver::Request&) { return devserver::Response::Json(kProfileBody); });
        server.Route("PUT", "/api/v2/objects/1",
                     [](const devserver::Request&) { return devserver::Response::Text(""); });
        server.Start();

        driver.LoadScene("HttpTest", [this](Scene&) {
            // Creating the screen fills these fields from the environment, so the assignments have
            // to come afterwards to replace those values.
            screen = GameObject::Create("Screen")->AddComponent<HttpClientTestScreen>();
            screen->_identityHost = server.BaseUrl();
            screen->UserId = kUserId;
            screen->IdToken = kIdToken;
            screen->Auth0ManagementApiToken = kManagementToken;
            screen->_putTestToken = kPutToken;
            screen->_testCompanyGuid = "company-guid-7";
            screen->_developerEmail = "dev@voxla.dev";
        });
    }

    // An access token from the identity service's token endpoint, as a renewal gets it.
    std::string AccessToken()
    {
        // A fresh refresh token is issued for each call and exchanged for an access token.
        nlohmann::json body{{"grant_type", "refresh_token"},
                            {"client_id", identity.options().clientId},
                            {"client_secret", identity.options().clientSecret},
                            {"refresh_token", identity.IssueRefreshToken()}};
        auto request = platform::http::WebRequest::PostForm(server.BaseUrl() + "oauth/token");
        // The request starts out as a form post, so the content type and the body are both
        // replaced with JSON.
        request->SetRequestHeader("Content-Type", "application/json");
        const std::string text = body.dump();
        request->SetUploadData(platform::http::Bytes(text.begin(), text.end()));
        // The callback is empty because completion is polled through isDone() while the driver is
        // pumped.
        request->SendWebRequest([](platform::http::WebRequest&) {});
        // A timeout gives an empty token, which the caller has to check before using it.
        if (!http_test::PumpUntil(driver, [&] { return request->isDone(); }))
            return {};
        return nlohmann::json::parse(request->text(), nullptr, false).value("access_token", std::string());
    }

    // realSeconds limits the wait in real time, because the answers come from an actual socket.
    // The result is false when the line never appears.
    bool RunUntilLogged(const std::string& text, double realSeconds = 10)
    {
        return http_test::PumpUntil(
            driver, [&] { return Logged(text); }, realSeconds);
    }
    bool Logged(const std::string& text)
    {
        // Lines must match as a whole: "OK" is not found in a longer line that contains it.
        for (const auto& e : driver.log().Entries())
            if (e.message == text)
                return true;
        return false;
    }
    // No line quotes a token, the user or any part of an answer.
    void ExpectNothingPrivateLogged(std::vector<std::string> secrets)
    {
        // Adds the fixture's own values to those the caller names. Unlike Logged(), the search
        // looks inside lines, so "kim" covers the nickname and the address in the profile. An
        // empty entry would be found in every line, so callers pass only filled ones. Lines
        // removed by an earlier Clear() are not seen.
        for (const char* s :
             {kIdToken, kManagementToken, kPutToken, "kim", "+44", "trainee@voxla.dev", kUserId})
            secrets.emplace_back(s);
        for (const auto& e : driver.log().Entries())
            for (const auto& s : secrets)
                EXPECT_EQ(e.message.find(s), std::string::npos) << e.message << " quotes " << s;
    }
    std::optional<std::string> LastHeader(const std::string& method, const std::string& path,
                                          const std::string& name) const
    {
        // Looks at the latest matching request only. No request and a request without the header
        // both give nullopt.
        auto requests = server.Requests(method, path);
        return requests.empty() ? std::nullopt : requests.back().Header(name);
    }

    // Declared before the server, whose routes use it, so that it is destroyed after the server.
    devserver::IdentityService identity;
    devserver::DevServer server;
    TestDriver driver;
    HttpClientTestScreen* screen{nullptr};
};

} // namespace

TEST(DeveloperSettings, TheScreenTakesItsValuesFromTheEnvironmentWhenCreated)
{
    // Pairs a variable with the member it should fill, so one loop can check every setting.
    struct Case {
        const char* variable;
        std::string HttpClientTestScreen::*member;
    };
    const Case cases[] = {
        {DeveloperSettings::kIdentityHostVariable, &HttpClientTestScreen::_identityHost},
        {DeveloperSettings::kAccessTokenVariable, &HttpClientTestScreen::AccessToken},
        {DeveloperSettings::kIdTokenVariable, &HttpClientTestScreen::IdToken},
        {DeveloperSettings::kManagementApiTokenVariable, &HttpClientTestScreen::Auth0ManagementApiToken},
        {DeveloperSettings::kPutTokenVariable, &HttpClientTestScreen::_putTestToken},
        {DeveloperSettings::kUserIdVariable, &HttpClientTestScreen::UserId},
        {DeveloperSettings::kCompanyGuidVariable, &HttpClientTestScreen::_testCompanyGuid},
        {DeveloperSettings::kEmailVariable, &HttpClientTestScreen::_developerEmail}};
    TestDriver driver;
    // The variables must be set before the component is created, since it reads them at that
    // moment. The last argument replaces a value already present in the environment.
    for (const auto& c : cases)
        ::setenv(c.variable, (std::string("value of ") + c.variable).c_str(), 1);
    auto* screen = GameObject::Create("Screen")->AddComponent<HttpClientTestScreen>();
    for (const auto& c : cases) {
        // Each value names its own variable, so two settings swapped by mistake would show.
        // Removing the variables here prepares the empty case below.
        EXPECT_EQ(screen->*c.member, std::string("value of ") + c.variable);
        ::unsetenv(c.variable);
    }
    // Unset, every value is empty: nothing is built in.
    auto* bare = GameObject::Create("Bare")->AddComponent<HttpClientTestScreen>();
    for (const auto& c : cases)
        EXPECT_EQ(bare->*c.member, "") << c.variable;
    // Without a host the path comes back alone. A host without a closing slash gets one, while the
    // fixture's base URL already ends in one and still leads to "/userinfo/".
    EXPECT_EQ(bare->IdentityUrl("userinfo/"), "userinfo/");
    bare->_identityHost = "http://127.0.0.1:9";
    EXPECT_EQ(bare->IdentityUrl("userinfo/"), "http://127.0.0.1:9/userinfo/");
}

TEST_F(DevToolsWorld, UserInfoLogsTheStatusOnlyAndErrorWhenNoAnswerComes)
{
    const std::string token = AccessToken();
    // Checked first, because an empty or rejected token would turn the expected 200 into a 401.
    ASSERT_TRUE(identity.IsAccessTokenValid(token));
    screen->AccessToken = token;
    screen->GetUserInfo();
    ASSERT_TRUE(RunUntilLogged("Success:200"));
    EXPECT_EQ(LastHeader("GET", "/userinfo/", "Authorization"), "Bearer " + token);

    // A rejected token is still an answer that finished.
    screen->AccessToken = "expired";
    screen->GetUserInfo();
    // "Success" here means that an answer arrived, whatever its status.
    ASSERT_TRUE(RunUntilLogged("Success:401"));
    EXPECT_FALSE(Logged("Error!"));

    // Nothing listens on this port, so the connection fails and there is no status to log.
    screen->_identityHost = "http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/";
    screen->GetUserInfo();
    ASSERT_TRUE(RunUntilLogged("Error!"));
    // The issued token differs from the fixture's constants, so it has to be named here.
    ExpectNothingPrivateLogged({token});
}

TEST_F(DevToolsWorld, UserProfileLogsTheStatusAndWhetherItParsed)
{
    screen->GetUserProfile();
    ASSERT_TRUE(RunUntilLogged("UserProfile: parsed"));
    EXPECT_TRUE(Logged("Success:200"));
    // The id is one escaped path segment.
    ASSERT_EQ(server.Requests("GET", kUserPath).size(), 1u);

    // The first call already logged "Success:200", which would satisfy the check below without a
    // second request.
    driver.log().Clear();
    // A 200 with broken JSON shows that the status and the parse result are reported separately.
    server.InjectFault("GET", kUserPath, devserver::Fault{.status = 200, .body = "{not json"});
    screen->GetUserProfile();
    ASSERT_TRUE(RunUntilLogged("UserProfile: not parsed"));
    EXPECT_TRUE(Logged("Success:200"));
    ExpectNothingPrivateLogged({});
}

TEST_F(DevToolsWorld, PatchSendsTheFormWithTheBearerAndLogsTheDocumentedLines)
{
    // The base URL ends in a slash, so the path is added without one.
    const std::string url = server.BaseUrl() + "api/v2/users/auth0%7Cdev-trainee";
    screen->PatchUserPhoneNumber();
    ASSERT_TRUE(RunUntilLogged("Patch success:200"));
    EXPECT_TRUE(Logged("Patch: " + url));
    EXPECT_TRUE(Logged("OK")); // the callback's response message
    auto patches = server.Requests("PATCH", kUserPath);
    ASSERT_EQ(patches.size(), 1u);
    // %5B and %5D are the escaped brackets of keys such as user_metadata[job]. The body is
    // compared as one string, so the order of the fields is part of the check.
    EXPECT_EQ(patches[0].body, "user_metadata%5Bcompany_guid%5D=company-guid-7&user_metadata%5Bjob%5D=Dev"
                               "&user_metadata%5Bphone_number%5D=39");
    EXPECT_EQ(patches[0].Header("Authorization"), std::string("Bearer ") + kIdToken);
    EXPECT_EQ(patches[0].Header("Content-Type"), "application/json");

    driver.log().Clear();
    screen->PatchUserEmail();
    ASSERT_TRUE(RunUntilLogged("Patch success:200"));
    // The earlier list is a snapshot and has to be fetched again. Clearing the log leaves the
    // server's records alone, so the email change is the second entry.
    patches = server.Requests("PATCH", kUserPath);
    EXPECT_EQ(patches[1].body, "email=dev%40voxla.dev");
    // Changing the email uses the management token, whereas the phone number went out with the id
    // token.
    EXPECT_EQ(patches[1].Header("Authorization"), std::string("Bearer ") + kManagementToken);

    // A refusal is a warning with its status; the callback still hears the message.
    driver.log().Clear();
    // The refusal carries the profile as its body, so there is private data that could leak into
    // the warning. It applies once, leaving the route normal for later requests.
    server.InjectFault("PATCH", kUserPath, devserver::Fault{.status = 403, .body = kProfileBody, .times = 1});
    screen->PatchUserPhoneNumber();
    ASSERT_TRUE(RunUntilLogged("Forbidden"));
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "Patch Fail:403"));

    // No answer in time, or none at all: the warning names the URL.
    driver.log().Clear();
    // Shortens the wait for a server that accepts the request but never answers.
    platform::http::HttpClient::Current().SetStallTimeout(1);
    server.InjectFault("PATCH", kUserPath, devserver::Fault{.neverAnswer = true, .times = 1});
    screen->PatchUserPhoneNumber();
    // The client's stall check averages over a few seconds, and the form went up at once.
    ASSERT_TRUE(RunUntilLogged("Can not sent patch request: " + url, 30));
    EXPECT_FALSE(Logged("Patch success:200"));

    driver.log().Clear();
    // A refused connection takes the same warning path as a stalled one, without waiting for the
    // stall timeout.
    const std::string closed = "http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/x";
    // With no callback given, the warning is the only report of the failure.
    screen->PatchObjectInternal(closed, "Bearer x", {{"a", "b"}}, nullptr);
    ASSERT_TRUE(RunUntilLogged("Can not sent patch request: " + closed));
    // These two values were sent in the forms, so they are added to the fixture's list.
    ExpectNothingPrivateLogged({"company-guid-7", "dev@voxla.dev"});
}

TEST_F(DevToolsWorld, PutCarriesTheTestTokenAndNoBody)
{
    // Both the data and the authorization argument are dropped: the request carries the screen's
    // own put token and an empty body.
    screen->PutObjectInternal(server.BaseUrl() + "api/v2/objects/1", "ignored data", "Bearer ignored");
    ASSERT_TRUE(RunUntilLogged("OK"));
    auto puts = server.Requests("PUT", "/api/v2/objects/1");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].Header("Authorization"), std::string("Bearer ") + kPutToken);
    // An explicit length of zero tells the server that the body is empty rather than missing.
    EXPECT_EQ(puts[0].Header("Content-Length"), "0");
    EXPECT_EQ(puts[0].body, "");
    // The word occurs in both dropped arguments, so one entry covers them.
    ExpectNothingPrivateLogged({"ignored"});
}

TEST_F(DevToolsWorld, AScreenDestroyedMidRequestHearsNothing)
{
    // The delay holds the answer back long enough for the screen to be destroyed while the request
    // is open.
    server.InjectFault("PATCH", kUserPath, devserver::Fault{.delaySeconds = 0.3});
    screen->PatchUserPhoneNumber();
    // Waits until the server has the request. Destroying the screen sooner could stop it from
    // being sent, and the test would pass without a late answer.
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return !server.Requests("PATCH", kUserPath).empty(); }));
    engine::Destroy(screen->gameObject());
    // Destruction is deferred, so a frame has to pass before the screen is really gone.
    driver.Step();
    // This wait is meant to run out. One second is well beyond the 0.3 second delay, so the answer
    // has had time to arrive and either line would have appeared.
    EXPECT_FALSE(http_test::PumpUntil(
        driver, [&] { return Logged("Patch success:200") || Logged("OK"); }, 1));
}

TEST(FPSDisplay, SetsTheTargetFrameRateAndSmoothsRealFrameTime)
{
    TestDriver driver;
    // A starting value other than 60 makes the component's own change visible.
    Application::SetTargetFrameRate(30);
    FPSDisplay* fps = nullptr;
    driver.LoadScene("Fps", [&](Scene&) { fps = GameObject::Create("Fps")->AddComponent<FPSDisplay>(); });
    EXPECT_EQ(Application::targetFrameRate(), 30); // not before it starts
    // Paused game time must not stop the readout.
    Time::SetTimeScale(0);
    driver.Step(0.1);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Each frame moves the value a tenth of the way to the real frame time: 0 + 0.1 * 0.1 = 0.01,
    // then 0.01 + (0.1 - 0.01) * 0.1 = 0.019.
    EXPECT_FLOAT_EQ(fps->deltaTime, 0.01f);
    driver.Step(0.1);
    EXPECT_FLOAT_EQ(fps->deltaTime, 0.019f);
    // The remaining gap shrinks to nine tenths each frame, so after 200 frames of 0.05 it is far
    // below the tolerance.
    driver.Steps(200, 0.05);
    EXPECT_NEAR(fps->deltaTime, 0.05f, 1e-4f);
}

TEST(DebugDashboardController, ThePanelFollowsTheToggleFromStartOn)
{
    TestDriver driver;
    GameObject* panel = nullptr;
    Toggle* toggle = nullptr;
    driver.LoadScene("Debug", [&](Scene&) {
        panel = GameObject::Create("ThemeDebug");
        toggle = GameObject::Create("Toggle")->AddComponent<Toggle>();
        auto* controller = GameObject::Create("Dashboard")->AddComponent<DebugDashboardController>();
        controller->_themeDebug = panel;
        controller->_themeDebugToggle = toggle;
        // The listener belongs to the toggle and could outlive the controller. The reference gives
        // null once the controller is destroyed, where a raw pointer would dangle.
        Ref<DebugDashboardController> bound(controller);
        toggle->onValueChanged().AddListener([bound](bool) {
            if (auto* c = bound.Get())
                c->ShowThemeDebug();
        });
    });
    // Loading the scene doesn't start the controller yet, so the panel keeps its own state until
    // the first step.
    EXPECT_TRUE(panel->activeSelf());
    driver.Step();
    EXPECT_FALSE(panel->activeSelf()); // the toggle starts off
    // The toggle calls its listeners inside SetIsOn(), so the panel follows without another frame.
    toggle->SetIsOn(true);
    EXPECT_TRUE(panel->activeSelf());
    toggle->SetIsOn(false);
    EXPECT_FALSE(panel->activeSelf());

    // Without its panel or toggle it does nothing.
    driver.LoadScene(
        "Bare", [&](Scene&) { GameObject::Create("Dashboard")->AddComponent<DebugDashboardController>(); });
    driver.Step();
    // The driver records an exception as a log entry, so the test looks for one there after the
    // first frame.
    EXPECT_EQ(driver.log().Count(LogType::Exception), 0u);
}

TEST(DeveloperPlaceholders, SitInASceneAndDoNothing)
{
    TestDriver driver;
    driver.LoadScene("Placeholders", [&](Scene&) {
        auto* go = GameObject::Create("Tests");
        // The components share one object, and the button and object references are filled in so
        // that the placeholders run as they would when wired in a scene.
        go->AddComponent<TestApiServices>()->_loadImageButton = go->AddComponent<Button>();
        go->AddComponent<TestClass>()->go = go;
        go->AddComponent<TestCompression>();
    });
    driver.Steps(3);
    // The log must be completely empty, so even an informational line from a placeholder would
    // fail here.
    EXPECT_TRUE(driver.log().Entries().empty());
    EXPECT_EQ(driver.Find("Tests")->GetComponent<TestClass>()->myArray.size(), 3u);
}
