/*
 * Runs the whole app against a local identity service and backend, and follows sign-in from the
 * start scene to Main or to an error on the sign-in page. The fixture's world outlives single
 * runs: StartRun begins the app anew while the token file, the server's request log and the
 * identity service carry over, which is how renewal and version changes are tested. Tests mostly
 * judge by request counts and by the token file. Each test adds the tokens it meets to
 * extraSecrets, because the teardown searches the log for them.
 */
#include "engine/Time.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Text.h"
#include "platform/crypto/Crypto.h"
#include "platform/http/HttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/webview/WebView.h"
#include "services/ApiService.h"
#include "services/login/LoginWebView.h"
#include "tests/services/SignInTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using signin_test::SignInWorld;

namespace {

class SignInEndToEnd : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The run ends before the requests and log lines are read, so neither list grows during
        // the check.
        world.EndRun();
        // Whatever happened, no log line may carry a secret of the run.
        std::vector<std::string> secrets{world.identity.options().clientSecret};
        for (const auto& r : world.server.Requests("POST", "/oauth/token")) {
            // With exceptions turned off, a body that is not JSON gives a discarded value. That is
            // not an object, so the loop below passes over it.
            auto body = nlohmann::json::parse(r.body, nullptr, false);
            // Empty values are left out because find with an empty string matches at position 0 of
            // any line and would fail every one.
            for (const char* key : {"code", "refresh_token", "code_verifier"})
                if (body.is_object() && body.contains(key) && !body[key].get<std::string>().empty())
                    secrets.push_back(body[key].get<std::string>());
        }
        // Access tokens travel in this header. Cutting seven characters removes "Bearer " and
        // leaves the bare token, which would also be found in a line that lacks the scheme.
        for (const auto& r : world.server.Requests("GET", "/userinfo"))
            if (auto h = r.Header("Authorization"))
                secrets.push_back(h->substr(7));
        secrets.insert(secrets.end(), extraSecrets.begin(), extraSecrets.end());
        for (const auto& line : world.logLines) {
            // The callback address with its query carries the code or the tokens, so it may not be
            // logged even when the values are unknown here.
            EXPECT_EQ(line.find("auth/callback?"), std::string::npos) << line;
            for (const auto& secret : secrets)
                EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
        }
    }

    // Signs in through the web view from scratch and returns the stored access token.
    void FirstSignIn()
    {
        world.StartRun();
        // A failed ASSERT leaves only this helper. The test that called it goes on, and its own
        // checks then fail.
        ASSERT_TRUE(world.RunUntilScene("Main"));
        extraSecrets.push_back(world.TokenFileJson()["AccessToken"].get<std::string>());
        extraSecrets.push_back(world.TokenFileJson()["RefreshToken"].get<std::string>());
    }

    SignInWorld world;
    // Secrets the teardown cannot gather from the recorded requests, such as tokens known only
    // from the token file or from requests cleared in the middle of a test.
    std::vector<std::string> extraSecrets;
};

} // namespace

TEST_F(SignInEndToEnd, FirstRunSignsInThroughTheWebViewThenTheSecondRunRenewsSilently)
{
    world.identity.SetApiLocale("zh");
    auto& driver = world.StartRun();
    // The start scene is still up after 0.2 s and has given way to the login scene at 0.3 s, so
    // the two advances enclose the moment of the change.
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
    // AuthorizationUrl is LoginUrl with a state added. The callback has to bring that state back
    // to be accepted.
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
    // PKCE ties the two requests together: the challenge computed from the verifier in the
    // exchange must equal the one sent with the authorize request. Had the app made a new verifier
    // in between, these would differ.
    EXPECT_EQ(platform::Crypto::PkceChallenge(exchange["code_verifier"].get<std::string>()),
              authorize.Param("code_challenge"));

    auto perms = std::filesystem::status(world.TokenFile()).permissions();
    // The mask drops bits outside the permission set. What remains must be exactly 0600, so group
    // and others can neither read nor write the tokens.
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
    // The identity service does not rotate refresh tokens in this test, so the renewal brings a
    // new access token and the old refresh token has to be kept.
    EXPECT_EQ(renewed["RefreshToken"], refresh);
    EXPECT_EQ(renewed["RegionCode"], "zh");
    EXPECT_EQ(ApiService::Instance()->AccessToken(), renewed["AccessToken"]);
}

TEST_F(SignInEndToEnd, RotatedRefreshTokensAreStoredSoTheNextRenewalWorks)
{
    FirstSignIn();
    world.identity.SetRotateRefreshTokens(true);
    const std::string original = world.TokenFileJson()["RefreshToken"];
    // Two runs are needed. The first renews with the original token and gets a replacement. Only
    // the second shows that the replacement was stored, since it has to renew with it.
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
    // The callback can bring a code to exchange or the tokens themselves, and both forms are tried
    // with a state the app did not issue. The real page is left alone and still completes the
    // sign-in.
    view->InjectNavigation("voxla://auth/callback?code=forged-code&state=forged-state");
    view->InjectNavigation("voxla://auth/callback?access_token=a1&refresh_token=r1&state=forged-state");
    ASSERT_TRUE(world.RunUntilScene("Main"));
    world.Settle();
    // One exchange in all, and not with the forged code, so the forged callback did not reach the
    // token request.
    ASSERT_EQ(world.Count("POST", "/oauth/token"), 1u);
    auto body = nlohmann::json::parse(world.server.Requests("POST", "/oauth/token")[0].body);
    EXPECT_NE(body["code"], "forged-code");
    EXPECT_NE(world.TokenFileJson()["AccessToken"], "a1");
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Warning, "ignored a sign-in callback"));
    extraSecrets.insert(extraSecrets.end(), {"forged-code", world.TokenFileJson()["AccessToken"]});
}

TEST_F(SignInEndToEnd, AnErrorCallbackReloadsTheAuthorisationUrlWithTheEncodedText)
{
    // The description holds an ampersand and an equals sign, so it would become a parameter of its
    // own if it were put into the address unencoded.
    world.identity.SetAuthorizeError("access_denied", "Denied&prompt=none");
    world.StartRun();
    // The first request is the page as shown at start, the second is the reload caused by the
    // error callback.
    ASSERT_TRUE(world.RunUntil([&] { return world.Count("GET", "/authorize") >= 2; }));
    world.Settle();
    auto* login = engine::FindObjectOfType<LoginWebView>();
    auto* view = login->GetWebView();
    // The space becomes %20, the colon %3A, the ampersand %26 and the equals sign %3D, so the
    // whole message stays the value of the one error parameter.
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
    // The page appears without any popup: a refused token leads to a new sign-in, whereas a
    // missing answer asks for a retry.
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
    // A token the identity service accepts, made without going through the page, so the retried
    // renewal can succeed.
    const std::string refresh = world.identity.IssueRefreshToken();
    world.WriteTokenFile("old-access", refresh, "en");
    extraSecrets.insert(extraSecrets.end(), {"old-access", refresh});
    world.server.InjectFault("POST", "/oauth/token", devserver::Fault{.neverAnswer = true, .times = 1});
    world.StartRun();
    // An unanswered request counts as failed after one second, which keeps the test short. It is
    // set after StartRun, on the client that is current for this run.
    platform::http::HttpClient::Current().SetStallTimeout(1);
    ASSERT_TRUE(world.RunUntil([&] { return world.popupShown == 1; }));
    EXPECT_EQ(world.ActiveScene(), "Login");
    EXPECT_TRUE(std::filesystem::exists(world.TokenFile())) << "a connection failure keeps the tokens";
    ASSERT_TRUE(world.popupRetry);
    world.popupRetry();
    ASSERT_TRUE(world.RunUntilScene("Main"));
    // The unanswered request and the retry. The refresh token survives the failure, so no
    // authorize request is needed.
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
    // One single cache file and one folder with content, so both the removal of a file and that of
    // a whole tree are covered.
    auto makeCaches = [&] {
        std::ofstream(data + "/core.zarvo") << "cache";
        std::filesystem::create_directories(data + "/Web/pkg");
        std::ofstream(data + "/Web/pkg/index.html") << "page";
    };
    makeCaches();
    // A run whose version has not changed must leave the caches alone. The next run reports 2.1.0
    // and must remove them.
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
    // One way to stop the page. With destroyView the fault only holds the answer back, and the
    // test itself removes the view.
    struct Case {
        const char* name;
        devserver::Fault fault;
        bool destroyView;
    };
    // Each fault applies once, so the page shown by the retry loads normally. The 30 s delay keeps
    // the last page pending while its view is destroyed.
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
        // The case before ended signed in. With its token file still there, this run would renew
        // silently and never show the page.
        std::filesystem::remove(world.TokenFile());
        world.server.ClearFaults();
        world.server.InjectFault("GET", "/authorize", c.fault);
        // Requests are not cleared between cases, so the counts below are relative to this value.
        const size_t authorizes = world.Count("GET", "/authorize");
        auto& driver = world.StartRun();
        platform::http::HttpClient::Current().SetStallTimeout(1);
        size_t frame = 0;
        // Drives the app with the uneven frames, going round the list by the remainder. The limit
        // is 20 s of real time, because app time runs ahead of the network here. The condition is
        // evaluated once more at the end, so a timeout returns false.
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
        // The stopped page and the one shown by the retry.
        EXPECT_EQ(world.Count("GET", "/authorize"), authorizes + 2) << "the retry showed the page again";
        // The next case waits for exactly one popup, so the counter has to start from zero again.
        world.popupShown = 0;
        extraSecrets.push_back(world.TokenFileJson()["AccessToken"].get<std::string>());
        extraSecrets.push_back(world.TokenFileJson()["RefreshToken"].get<std::string>());
    }
}

namespace {

// Runs the app for `seconds` of its own time in frames of 50 ms, the network polled between them.
void RunFor(engine::testing::TestDriver& driver, double seconds)
{
    // Counts app time, not real time: 5 seconds are about a hundred frames and pass as fast as the
    // machine allows.
    for (double t = 0; t < seconds; t += 0.05) {
        platform::http::HttpClient::Current().Poll(2);
        driver.Step(0.05);
    }
}

// Gives an empty string when there is no login screen or no error text, so the caller's search
// fails with a message instead of a null access.
std::string SignInErrorText()
{
    auto* login = engine::FindObjectOfType<LoginWebView>();
    return login && login->_errorText ? login->_errorText->text() : std::string();
}

// A folder that refuses new and removed entries (as a read-only data folder does), or a file that
// refuses writes. Modes stop everyone but root; for root the immutable flag stands in. ok() is
// false where neither works.
class Unwritable {
public:
    Unwritable(std::string path, bool folder) : _path(std::move(path)), _folder(folder)
    {
        ::chmod(_path.c_str(), _folder ? 0500 : 0400);
        // The effect is tried out instead of trusting chmod, because root can write whatever the
        // mode says. The immutable flag is used only if the mode did not help, and _immutable
        // stays false when setting it fails.
        if (Writable())
            _immutable = SetImmutable(true);
        // Probed a second time, as the flag is not supported on every file system.
        _ok = !Writable();
    }
    // Also runs when a test is skipped or an ASSERT leaves early, so the path does not stay locked
    // for whoever removes it later.
    ~Unwritable() { Restore(); }
    // A copy would undo the lock when it is destroyed, while the first object still counts on it.
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool ok() const { return _ok; }
    // May be called early and again by the destructor. The second call finds _immutable false and
    // only sets the same mode once more.
    void Restore()
    {
        // The flag has to go first, since the mode of an immutable file or folder cannot be
        // changed.
        if (_immutable)
            SetImmutable(false);
        _immutable = false;
        ::chmod(_path.c_str(), _folder ? 0755 : 0600);
    }

private:
    bool SetImmutable(bool on) const
    {
        // Reading rights are enough to change the flags, and both modes set in the constructor
        // leave them to the owner. Opening read-only also works for folders.
        int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (set) {
            // Only the immutable bit is changed. The other flags are read first and written back,
            // as the second call replaces the whole set.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return set;
    }
    bool Writable() const
    {
        // The file is opened without truncating it, so the probe leaves the tokens in it as they
        // are.
        if (!_folder) {
            int fd = ::open(_path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0;
        }
        // For a folder the question is whether entries can be added, so an empty file is created
        // and removed again.
        const std::string probe = _path + "/.probe";
        int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    std::string _path;
    bool _folder;
    // True only while a flag set by this object is in place, so Restore does not clear one it did
    // not set.
    bool _immutable{false};
    bool _ok{false};
};

} // namespace

TEST_F(SignInEndToEnd, AFailedSignInAfterThePageShowsWhyAndRetriesWithABackOffInsteadOfSigningOut)
{
    // One reason for the sign-in to fail after the page. A null path means that no fault is
    // injected and the failure comes from appSecret. The reason is the text expected on the error
    // screen.
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        devserver::Fault fault;
        const char* appSecret;
        const char* reason;
    };
    // None of these faults is limited with times, because the failure has to repeat for every
    // showing of the page counted below.
    const Case cases[] = {
        {"a refused exchange", "POST", "/oauth/token",
         devserver::Fault{.status = 400, .body = R"({"error":"invalid_grant"})"}, "",
         "the code exchange was refused (status 400)"},
        {"a malformed answer", "POST", "/oauth/token",
         devserver::Fault{.status = 200, .body = "{\"access_token\":"}, "",
         "the code exchange gave an answer that cannot be used"},
        {"an HTML answer", "POST", "/oauth/token",
         devserver::Fault{
             .status = 200, .body = "<html><body>Sign in</body></html>", .contentType = "text/html"},
         "", "the code exchange gave an answer that cannot be used"},
        {"an empty answer", "POST", "/oauth/token", devserver::Fault{.status = 200, .body = ""}, "",
         "the code exchange gave an answer that cannot be used"},
        {"an answer without tokens", "POST", "/oauth/token",
         devserver::Fault{.status = 200, .body = R"({"token_type":"Bearer","expires_in":3600})"}, "",
         "the code exchange gave an answer that cannot be used"},
        {"a failing user information", "GET", "/userinfo", devserver::Fault{.status = 500, .body = "busy"},
         "", "the user information was refused (status 500)"},
        {"a wrong client secret",
         nullptr,
         nullptr,
         {},
         "not-the-client-secret",
         "the code exchange was refused (status 401)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(world.TokenFile());
        world.server.ClearFaults();
        // The loop below compares the number of authorize requests with shown, which starts empty,
        // so the request log has to start empty as well.
        world.server.ClearRequests();
        if (c.path)
            world.server.InjectFault(c.method, c.path, c.fault);
        world.appClientSecret = c.appSecret;
        auto& driver = world.StartRun();
        // The app's own time at which each showing of the page reached the identity service.
        std::vector<double> shown;
        // The limit is 90 s of app time. The waits up to the fifth showing add up to 1 + 2 + 4 + 8
        // = 15 s, so it is reached only when the retries stop.
        for (double t = 0; t < 90 && shown.size() < 5; t += 0.05) {
            platform::http::HttpClient::Current().Poll(2);
            driver.Step(0.05);
            while (shown.size() < world.Count("GET", "/authorize"))
                shown.push_back(engine::Time::timeAsDouble());
        }
        // Shown at start, then again 1, 2, 4 and 8 s after each failure (less the frames it takes to
        // notice an arrival), never at once.
        ASSERT_EQ(shown.size(), 5u) << "the retry runs by itself";
        // The first gap must be at least 1 - 0.5 = 0.5 s and the fourth at least 8 - 0.5 = 7.5 s.
        // There is no upper bound, since the exchange itself takes time too.
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_GE(shown[i] - shown[i - 1], LoginWebView::RetryDelay(static_cast<int>(i)) - 0.5) << i;
        const size_t pages = shown.size();
        EXPECT_EQ(world.ActiveScene(), "Login");
        auto* login = engine::FindObjectOfType<LoginWebView>();
        ASSERT_NE(login, nullptr);
        // Waits for the fifth failure to be shown. The next automatic retry is then 16 s away, so
        // the page count can be expected to stand still.
        ASSERT_TRUE(world.RunUntil([&] { return login->IsShowingError(); }));
        EXPECT_EQ(world.Count("GET", "/authorize"), pages);
        EXPECT_NE(SignInErrorText().find(std::string("Sign-in failed: ") + c.reason), std::string::npos)
            << SignInErrorText();
        EXPECT_TRUE(platform::PlayerPrefs::HasKey(LoginWebView::VersionKey)) << "no sign-out reset ran";
        EXPECT_FALSE(std::filesystem::exists(world.TokenFile()));
        // When the user information fails, the access token was issued but is not in the token
        // file. It is collected here because the next case clears the requests before the teardown
        // could read them.
        for (const auto& r : world.server.Requests("GET", "/userinfo"))
            if (auto h = r.Header("Authorization"))
                extraSecrets.push_back(h->substr(7));
        // A wrong client secret belongs to the run, so clearing faults would not let its retry
        // succeed.
        if (!c.path)
            continue;
        // Once the identity service answers again, the retry tapped signs in at once.
        world.server.ClearFaults();
        engine::testing::UiDriver ui(driver);
        ASSERT_TRUE(ui.Tap("SignInError/Popup/Retry"));
        ASSERT_TRUE(world.RunUntilScene("Main"));
        // The tap adds exactly one showing and does not wait for the pending back-off.
        EXPECT_EQ(world.Count("GET", "/authorize"), pages + 1);
        extraSecrets.push_back(world.TokenFileJson()["AccessToken"].get<std::string>());
        extraSecrets.push_back(world.TokenFileJson()["RefreshToken"].get<std::string>());
    }
}

TEST(SignInRetryDelay, DoublesFromOneSecondAndStopsAtAMinute)
{
    // Six failures give 32 s. The seventh would give 64 s and is cut to 60. The value 1000 checks
    // that a very long row of failures still gives the cap, where plain doubling would reach an
    // enormous number.
    const std::pair<int, double> cases[] = {{1, 1}, {2, 2}, {3, 4}, {6, 32}, {7, 60}, {8, 60}, {1000, 60}};
    for (auto [failures, seconds] : cases)
        EXPECT_EQ(LoginWebView::RetryDelay(failures), seconds) << failures;
}

TEST_F(SignInEndToEnd, ASignOutThatCannotRemoveTheTokenFileStopsWithAClearErrorInsteadOfReadingItBack)
{
    extraSecrets.insert(extraSecrets.end(), {"old-access", "dead-refresh-token"});
    // In the first pass the file can still be emptied although it cannot be removed. In the second
    // neither is possible, and the refused token stays on disk.
    for (bool fileTooCannotBeWritten : {false, true}) {
        SCOPED_TRACE(fileTooCannotBeWritten ? "the file cannot be written either"
                                            : "the folder cannot be written");
        world.server.ClearRequests();
        world.WriteTokenFile("old-access", "dead-refresh-token", "en");
        // Locked only after the token file is written, as the file could not be created
        // afterwards.
        Unwritable folder(world.DataFolder(), true);
        std::optional<Unwritable> file;
        if (fileTooCannotBeWritten)
            file.emplace(world.TokenFile(), false);
        // Without a working lock the sign-out would simply succeed and the checks would test
        // nothing.
        if (!folder.ok() || (file && !file->ok()))
            GTEST_SKIP() << "this machine cannot make a folder or a file unwritable";
        auto& driver = world.StartRun();
        // Five seconds would leave room for automatic retries after 1 and 2 s more. That no
        // authorize request arrives shows that this error does not retry by itself.
        RunFor(driver, 5);
        EXPECT_EQ(world.Count("POST", "/oauth/token"), 1u)
            << "the refused token is not read back and sent again";
        EXPECT_EQ(world.Count("GET", "/authorize"), 0u) << "sign-in stops";
        EXPECT_EQ(world.ActiveScene(), "Login");
        auto* login = engine::FindObjectOfType<LoginWebView>();
        ASSERT_NE(login, nullptr);
        EXPECT_TRUE(login->IsShowingError());
        EXPECT_NE(SignInErrorText().find("the token file cannot be removed"), std::string::npos)
            << SignInErrorText();
        // The tokens in memory are dropped even though the file could not be removed, so the
        // refused one cannot be used from there.
        EXPECT_TRUE(ApiService::Instance()->Tokens().RefreshToken().empty()) << "nobody is signed in";
        // Checked only where the file can be written: it is emptied in place of being removed.
        if (!fileTooCannotBeWritten) {
            EXPECT_EQ(std::filesystem::file_size(world.TokenFile()), 0u) << "no token is left on disk";
        }

        // Once the data folder can be written, the retry removes the file and shows the sign-in page.
        if (file)
            file->Restore();
        // Removing a file needs write access to its folder, so the retry below can succeed only
        // after this.
        folder.Restore();
        engine::testing::UiDriver ui(driver);
        ASSERT_TRUE(ui.Tap("SignInError/Popup/Retry"));
        ASSERT_TRUE(world.RunUntilScene("Main"));
        EXPECT_EQ(world.Count("GET", "/authorize"), 1u);
        extraSecrets.push_back(world.TokenFileJson()["AccessToken"].get<std::string>());
        extraSecrets.push_back(world.TokenFileJson()["RefreshToken"].get<std::string>());
    }
}
