/*
 * Checks how ApiService picks its server set, builds request URLs, escapes ids and talks to the
 * identity server, and how ApiConfiguration accepts or refuses JSON. The fixture's Make builds a
 * service from TestConfig. Tests that compare API URLs must call SwitchServer first, because the
 * API base is empty until a region is chosen. The identity test is the one that starts the local
 * server; it steps the driver until its calls have ended and then inspects the recorded requests
 * and the log. The configuration test needs no fixture and works on parsed JSON alone.
 */
#include "devserver/DevServer.h"
#include "engine/Lifetime.h"
#include "services/ApiService.h"
#include "tests/platform/HttpTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::GameObject;
using engine::LogType;
using engine::testing::TestDriver;

namespace {

// The trailing slash matters: the expected URLs are this base with a relative path joined directly
// to it. The two bases differ only in their last segment, so a mismatch shows which region was
// taken.
const std::string kBase = "http://127.0.0.1:9/api/";
const std::string kZhBase = "http://127.0.0.1:9/zh/";

// identity must end in a slash, since the login URI is made by appending to it: ".../id/" becomes
// ".../id/authorize?...". Tests give different identities to tell two services apart.
ApiConfiguration TestConfig(const std::string& identity)
{
    ApiConfiguration c;
    c.PRODUCTION_ServerEndpoint._auth0Domain = identity;
    c.PRODUCTION_ServerEndpoint._loginUri = identity + "authorize?response_type=code&client_id=cid";
    c.PRODUCTION_ServerEndpoint._redirectUri = "voxla://auth/callback";
    c.PRODUCTION_ServerEndpoint.EN_APIDomain = kBase;
    c.PRODUCTION_ServerEndpoint.ZH_APIDomain = kZhBase;
    // Filled with a value unlike the production one, so that taking the wrong set would show in
    // the Auth0Domain check.
    c.DEMO1_ServerEndpoint._auth0Domain = "http://127.0.0.1:9/demo/";
    // These two values appear literally in the expected token bodies below, and the secret is also
    // searched for in the log. The "cid" in the login URI is separate and is expected back
    // unchanged.
    c.ClientId = "client-id-1";
    c.ClientSecret = "client-secret-XYZ";
    return c;
}

// The server is a member but is not started here, so tests that only build strings open no port.
// Members are destroyed in reverse order, which ends the driver before the server.
class ApiServiceTest : public ::testing::Test {
protected:
    // Adds the component while the object is inactive, so that Configure has run before
    // activation. Activating first would let the service start up without its endpoints.
    ApiService* Make(const ApiConfiguration& config)
    {
        auto* go = GameObject::Create("ApiService");
        go->SetActive(false);
        auto* api = go->AddComponent<ApiService>();
        api->Configure(config);
        go->SetActive(true);
        return api;
    }

    devserver::DevServer server;
    TestDriver driver;
};

} // namespace

// Activation alone must register the instance, move the object to the scene that survives loads
// and select the production endpoints.
TEST_F(ApiServiceTest, CreationRegistersKeepsAndTakesTheProductionSet)
{
    auto* api = Make(TestConfig("http://127.0.0.1:9/id/"));
    EXPECT_EQ(ApiService::Instance(), api);
    EXPECT_EQ(api->Auth0Domain(), "http://127.0.0.1:9/id/");
    EXPECT_EQ(api->LoginUrl(), "http://127.0.0.1:9/id/authorize?response_type=code&client_id=cid");
    EXPECT_EQ(api->RedirectUri(), "voxla://auth/callback");
    // No region has been chosen yet, so the API base is still empty even though both regional
    // domains are configured.
    EXPECT_EQ(api->APIDomain(), "");
    EXPECT_EQ(api->AccessToken(), "");
    EXPECT_EQ(api->gameObject()->scene()->name(), "DontDestroyOnLoad");

    // Held in a Ref because the second service is expected to be destroyed: the Ref then tests
    // false, where a plain pointer would dangle.
    engine::Ref<ApiService> duplicate = Make(TestConfig("http://127.0.0.1:9/other/"));
    // The duplicate is only checked after a frame has passed; the first service must remain the
    // registered instance.
    driver.Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(ApiService::Instance(), api);
}

TEST_F(ApiServiceTest, RegionSelection)
{
    auto* api = Make(TestConfig("http://127.0.0.1:9/id/"));
    // The region code is compared without regard to case, and whatever is not "zh", including an
    // unlisted language or an empty code, falls back to the EN domain.
    for (auto [code, base] : std::vector<std::pair<std::string, std::string>>{
             {"zh", kZhBase}, {"ZH", kZhBase}, {"Zh", kZhBase}, {"en", kBase}, {"fr", kBase}, {"", kBase}}) {
        api->SwitchServer(code);
        EXPECT_EQ(api->APIDomain(), base) << code;
    }
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Switch api domain to: " + kBase));
}

// Pins the exact escaping the URLs rely on: a space becomes a plus, hex digits are lower case, and
// characters such as ~ * ( ) pass through.
TEST_F(ApiServiceTest, EscapingTable)
{
    // Escaping works byte by byte. The two UTF-8 bytes C3 A9 of one accented letter give "%c3%a9".
    // The control character case passes its length of 3 explicitly, and an empty id stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc-123_XYZ.~*()", "abc-123_XYZ.~*()"},
        {"a b", "a+b"},
        {"&;:<>=?/\\!#%+$,{}|^[]@", "%26%3b%3a%3c%3e%3d%3f%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%40"},
        {"\"'`", "%22%27%60"},
        {std::string("\x01\x1f\x7f", 3), "%01%1f%7f"},
        {"\xc3\xa9", "%c3%a9"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ApiService::EscapeUserId(in), out) << in;
}

// The input is in seconds. A negative offset gets one leading minus and its parts are taken from
// the absolute value: -34215 is 9 h, 30 min and 15 s below zero, hence "-09:30:15". Positive
// offsets and zero carry no sign.
TEST_F(ApiServiceTest, TimeOffsetTexts)
{
    EXPECT_EQ(ApiService::TimeOffsetText(2 * 3600), "02:00:00");
    EXPECT_EQ(ApiService::TimeOffsetText(-5 * 3600), "-05:00:00");
    EXPECT_EQ(ApiService::TimeOffsetText(5 * 3600 + 30 * 60), "05:30:00");
    EXPECT_EQ(ApiService::TimeOffsetText(-(9 * 3600 + 30 * 60 + 15)), "-09:30:15");
    EXPECT_EQ(ApiService::TimeOffsetText(0), "00:00:00");
}

TEST_F(ApiServiceTest, EveryUrlBuilder)
{
    auto* api = Make(TestConfig("http://127.0.0.1:9/id/"));
    api->SwitchServer("en");
    // Calling through a const reference makes the compiler check that the builders do not need a
    // mutable service.
    const ApiService& a = *api;
    // Must come out unchanged: escaping it a second time would turn "%2b" into "%252b".
    const std::string u = "u%2b1";  // already escaped
    // Contains nothing that needs escaping, so it looks the same either way; the next test covers
    // raw ids that do change.
    const std::string r = "guid-1"; // raw
    // Rows worth noting: booleans are written "True" and "False" with a capital; the task id
    // 9000000000 does not fit in 32 bits; the integer overload of GetBadgesUrl leaves its flag out
    // of the URL while the text overload writes it; and PutBadgeUnlockStatusUrl takes the badge id
    // before the user id, so (7, "abc", 2) gives extUserId=abc and badgeId=7.
    const std::vector<std::pair<std::string, std::string>> table = {
        {a.GetLearningModules(u), "v3/ActiveLearning/GetLearningModules?userGuid=u%2b1"},
        {a.GetLearningData(u, 7), "v3/ActiveLearning/GetLearningData?userGuid=u%2b1&actionModuleId=7"},
        {a.GetAskVoxlaData(u), "v4/ActiveLearning/GetAskVoxaData?userGuid=u%2b1"},
        {a.PostVirtualCoach(u, 9000000000LL), "v3/VirtualCoach/u%2b1?taskId=9000000000"},
        {a.PutVirtualCoach(u, 5), "v3/VirtualCoach/u%2b1?dataId=5"},
        {a.GetBasicInfoUrl(), "v3/Users/UserInfo"},
        {a.GetModuleTrainingDataUrl(u, 3), "v2/Modules/GetTrainingData?userGuid=u%2b1&moduleId=3"},
        {a.GetCombinedModuleTrainingDataUrl(u, 3), "v4/Modules/GetTrainingData?userGuid=u%2b1&moduleId=3"},
        {a.GetUserProgressUrl(u, false), "v3/UserProgress/Progress?userGuid=u%2b1&isContentfulStyle=False"},
        {a.PostModuleProcessUrl(), "v2/UserModuleProcesses/AddModuleProcess"},
        {a.PutModuleProcessUrl(), "v2/UserModuleProcesses/UpdateModuleProcess"},
        {a.GetPerformanceV3DataUrl(u, 4), "v3/Performances/UserPerformances?userId=u%2b1&currentModuleId=4"},
        {a.GetPerformanceV4DataUrl(u, -1),
         "v4/Performances/UserPerformances?userId=u%2b1&currentModuleId=-1"},
        {a.GetPerformanceOverallDataUrl(r), "v3/Performances/OverallScore?userId=guid-1"},
        {a.PostPerformanceRecordsActivityUrl(u, "-05:00:00"),
         "v3/Performances/Activity?userId=u%2b1&timeoffset=-05:00:00&isContentfulStyle=False"},
        {a.PutFirstTimePlayUrl(r, true), "Users/FirstTimePlay?extUserId=guid-1&finished=True"},
        {a.PutFirstTimeMiniGameCoachMarkUrl(u, false),
         "Users/FTXMinigameCoachMark?extUserId=u%2b1&finished=False"},
        {a.PutFirstTimeRoleplayAwardCoachMarkUrl(u, true),
         "Users/FTXRoleplayAwardCoachMark?extUserId=u%2b1&finished=True"},
        {a.PutTermsAndPolicyUrl(u, true), "Users/TermsAndPolicy?extUserId=u%2b1&accepted=True"},
        {a.PutUserProfilePicture(u, "pic1"), "Users/ProfilePicture?extUserId=u%2b1&pictureContentfulId=pic1"},
        {a.GetPackageSubscriptionsUrl(u),
         "PackageSubscriptions/GetByUser?userExternalId=u%2b1&isContentfulStyle=False"},
        {a.PostPackageSubscriptionsUrl(u, "pk", true),
         "PackageSubscriptions/New?userExternalId=u%2b1&packageExternalId=pk&isInterested=True"},
        {a.PutPackageSubscriptionsUrl(u, "pk", false),
         "PackageSubscriptions/Update?userExternalId=u%2b1&packageExternalId=pk&isInterested=False"},
        {a.GetBadgesUrl(12, true), "v2/Badges/GetBadgesByCompany?companyId=12"},
        {a.GetBadgesUrl(std::string_view(r), true),
         "v3/Badges/User?userExtId=guid-1&excludeScenarioType=True"},
        {a.GetBadgesUnlockUrl(u, false), "v3/BadgeUnlocks?userId=u%2b1&isContentfulStyle=False"},
        {a.PostActionBadgeUnlockUrl(u, 8),
         "v3/BadgeUnlocks/AddNewActionBadgeUnlock?extUserId=u%2b1&badgeId=8"},
        {a.PutBadgesViewStatusUrl(u, 8, 2),
         "v3/BadgeUnlocks/ViewStatus?extUserId=u%2b1&badgeId=8&newStatus=2"},
        {a.PutBadgeUnlockStatusUrl(7, "abc", 2),
         "v3/BadgeUnlocks/Status?extUserId=abc&badgeId=7&newStatus=2"},
        {a.PostUserFeedbackUrl(), "UserFeedbacks"},
        {a.PostScoresUrl(r), "UserScores/NewScoresBaseContentful?userId=guid-1"},
        {a.GetGuidelineStatusesUrl(u), "v1/GuidelineStatuses?userExternalId=u%2b1&isContentfulStyle=False"},
        {a.PostGuidelinesIsChangeUrl(), "v1/GuidelineStatuses"},
        {a.PutGuidelinesIsChangeUrl(), "v1/GuidelineStatuses/UpdateFavorite"},
        {a.PutGuidelineViewStateUrl(), "v1/GuidelineStatuses/UpdateView"},
        {a.GetUserProfile(u), "v4/UserProfile/u%2b1/UserProfile"},
        {a.PostUserProfile(u), "v4/UserProfile/u%2b1/UserProfile"},
        {a.PutUserProfile(u), "v4/UserProfile/u%2b1/UserProfile"},
        {a.GetUserTasks(r), "v4/User/guid-1/Tasks"},
        {a.GetUserMissionData(u, 11), "v4/User/u%2b1/MissionData/11"},
        {a.PostMissionData(u, 11), "v3/User/u%2b1/MissionData?taskId=11"},
        {a.PutMissionData(u, 11, 12), "v3/User/u%2b1/MissionData?taskId=11&missionId=12"},
        {a.PostMessage(u, 13), "v3/User/u%2b1/Message?userMissionDataId=13"},
        {a.GetSurveysV3(u, "t1", "m1"), "v3/User/u%2b1/Surveys/t1?missionId=m1"},
        {a.GetSurveysV4(u, "t1", "m1"), "v4/User/u%2b1/Surveys/t1?missionId=m1"},
        {a.GetUserNotes(r), "v3/User/guid-1/Notes"},
        {a.GetUserNotesV4(u, 6), "v4//User/u%2b1/Notes/6"},
    };
    // The whole string is compared, so parameter names, their order and their letter case are all
    // fixed by the table.
    for (const auto& [built, path] : table)
        EXPECT_EQ(built, kBase + path);
}

// Characters with a meaning in a URL must stay inside the value they were passed in, whether it
// lands in the path or in the query.
TEST_F(ApiServiceTest, NoIdCanChangeTheShapeOfARequest)
{
    auto* api = Make(TestConfig("http://127.0.0.1:9/id/"));
    api->SwitchServer("en");
    // Raw ids and text ids are escaped here; already escaped ids stay as they are.
    EXPECT_EQ(api->PostScoresUrl("a&admin=1"),
              kBase + "UserScores/NewScoresBaseContentful?userId=a%26admin%3d1");
    // The dots are legal and stay, but the slash and the hash are escaped. The id therefore
    // remains one path segment and cannot cut off "/Tasks" as a fragment.
    EXPECT_EQ(api->GetUserTasks("../x#"), kBase + "v4/User/..%2fx%23/Tasks");
    // The same for two text ids at once: the first sits in the path, the second in the query,
    // where a bare question mark is escaped too.
    EXPECT_EQ(api->GetSurveysV4("u", "t/../../v1", "m?x"),
              kBase + "v4/User/u/Surveys/t%2f..%2f..%2fv1?missionId=m%3fx");
    // Escaping first gives "a+b%2bc", and the builder must keep exactly that. A second pass would
    // turn the plus, which stands for the space, into "%2b".
    EXPECT_EQ(api->GetLearningModules(ApiService::EscapeUserId("a b+c")),
              kBase + "v3/ActiveLearning/GetLearningModules?userGuid=a+b%2bc");
    // This builder keeps "u%2b1" as it is in the table above, yet still escapes a slash or
    // question mark that arrives raw.
    EXPECT_EQ(api->GetUserProfile("x/y?z"), kBase + "v4/UserProfile/x%2fy%3fz/UserProfile");
}

TEST_F(ApiServiceTest, AuthorizationHeaderIsANewMapEachCall)
{
    auto* api = Make(TestConfig("http://127.0.0.1:9/id/"));
    api->SetAccessToken("tok");
    EXPECT_EQ(api->AuthorizationHeaderValue(), "Bearer tok");
    auto first = api->AuthorizationHeader();
    // Changes only the caller's own list; the next call must not carry the extra header along.
    first.emplace_back("Content-Type", "application/json");
    auto second = api->AuthorizationHeader();
    EXPECT_EQ(second, (WebRequestHelper::Headers{{"Authorization", "Bearer tok"}}));
}

// Runs four identity calls at once against the local server, then compares what arrived byte for
// byte and searches the log for credentials.
TEST_F(ApiServiceTest, IdentityCallsSendExactBodiesAndHeadersAndLogNoSecret)
{
    server.Start();
    // Both token calls are refused with 403, so the log search below also covers what is written
    // when a call fails.
    server.Route("POST", "/id/oauth/token", [](const devserver::Request&) {
        return devserver::Response::Json(R"({"error":"invalid_grant"})", 403);
    });
    server.Route("GET", "/id/userinfo",
                 [](const devserver::Request&) { return devserver::Response::Json("{}"); });
    server.Route("GET", "/id/v2/logout",
                 [](const devserver::Request&) { return devserver::Response::Text("OK"); });
    // The base URL comes from the server, so the server is started before the service is
    // configured.
    auto* api = Make(TestConfig(server.BaseUrl() + "id/"));
    api->SetAccessToken("stored-access-token");

    // Counts calls that ended, by error or by completion alike. The refused token calls and the
    // answered ones therefore add up to 4.
    int ended = 0;
    auto count = [&](const engine::rx::Observable<std::string>& s) {
        s.Subscribe([](const std::string&) {}, [&](std::exception_ptr) { ++ended; }, [&] { ++ended; });
    };
    count(api->GetAccessTokenAndRefreshToken("the-code"));
    count(api->RefreshAccessToken("refresh-token-R"));
    count(api->GetUserInfo("given-access-token"));
    count(api->Logout());
    // Steps the driver until all four have ended. This is an ASSERT because the checks below read
    // requests that must already have been recorded.
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return ended == 4; }));

    auto tokens = server.Requests("POST", "/id/oauth/token");
    // The size is asserted before indexing. The text searched for next, refresh_token followed by
    // a quote and a comma, occurs only as the grant type; as a key in the body it is followed by a
    // colon.
    ASSERT_EQ(tokens.size(), 2u);
    // Both went out at once; they may arrive in either order.
    if (tokens[0].body.find("refresh_token\",") != std::string::npos)
        std::swap(tokens[0], tokens[1]);
    // An exact text comparison, so the order of the keys counts as well as their values.
    EXPECT_EQ(tokens[0].body, R"({"grant_type":"authorization_code","client_id":"client-id-1",)"
                              R"("client_secret":"client-secret-XYZ","code":"the-code",)"
                              R"("redirect_uri":"voxla://auth/callback"})");
    EXPECT_EQ(tokens[1].body, R"({"grant_type":"refresh_token","client_id":"client-id-1",)"
                              R"("client_secret":"client-secret-XYZ","refresh_token":"refresh-token-R"})");
    // The token endpoint gets its credentials in the body. No Authorization header may be sent,
    // although an access token is stored at this point.
    for (const auto& t : tokens) {
        EXPECT_EQ(t.Header("Content-Type"), "application/json");
        EXPECT_FALSE(t.Header("Authorization"));
    }
    // User info uses the token passed to the call, not the stored one; logout uses the stored one.
    // The two tokens differ so that a mix-up shows.
    EXPECT_EQ(server.Requests("GET", "/id/userinfo").at(0).Header("Authorization"),
              "Bearer given-access-token");
    EXPECT_EQ(server.Requests("GET", "/id/v2/logout").at(0).Header("Authorization"),
              "Bearer stored-access-token");

    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Get token"));
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Refresh access token"));
    EXPECT_TRUE(
        driver.log().Contains(LogType::Warning, "Request URL:" + server.BaseUrl() + "id/oauth/token"));
    // Entries of every log type are searched for the client secret, the refresh token, the login
    // code and both access tokens.
    for (const auto& e : driver.log().Entries())
        for (const char* secret : {"client-secret-XYZ", "refresh-token-R", "the-code", "given-access-token",
                                   "stored-access-token"})
            EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
}

TEST(ApiConfiguration, ReadsSetsAndRefusesBadFilesClearly)
{
    // Only the production set is given, which lets the test see what the omitted sets default to.
    auto json = nlohmann::json::parse(R"({
        "endpoints": { "production": { "auth0Domain": "http://127.0.0.1:1/", "loginUri": "l", "redirectUri": "r",
                                       "enApiDomain": "http://127.0.0.1:1/en/", "zhApiDomain": "http://127.0.0.1:1/zh/" } },
        "oauth": { "clientId": "id", "clientSecret": "s3cret" },
        "content": { "archivePassword": "zip-pass" } })");
    auto config = ApiConfiguration::FromJson(json);
    EXPECT_EQ(config.PRODUCTION_ServerEndpoint.GetAPIDomain("zh"), "http://127.0.0.1:1/zh/");
    EXPECT_EQ(config.ClientSecret, "s3cret");
    EXPECT_EQ(config.ArchivePassword, "zip-pass");
    // A file with endpoints alone is accepted; the archive password is then empty.
    EXPECT_EQ(ApiConfiguration::FromJson(nlohmann::json{{"endpoints", json["endpoints"]}}).ArchivePassword, "");
    EXPECT_EQ(config.DEMO1_ServerEndpoint.Auth0Domain(), "");

    // Each bad case starts from a fresh copy of the valid JSON, so exactly one fault is present at
    // a time.
    auto bad = json;
    // An API domain without its final slash is refused, because paths are appended directly:
    // ".../en" and "v3/..." would run together as ".../env3/...".
    bad["endpoints"]["production"]["enApiDomain"] = "http://127.0.0.1:1/en";
    EXPECT_THROW(ApiConfiguration::FromJson(bad), std::invalid_argument);
    bad = json;
    bad["endpoints"]["production"].erase("loginUri");
    EXPECT_THROW(ApiConfiguration::FromJson(bad), std::invalid_argument);
    bad = json;
    // A section that is text where an object is expected must give the same exception type, not
    // one from the JSON library.
    bad["content"] = "zip-pass";
    EXPECT_THROW(ApiConfiguration::FromJson(bad), std::invalid_argument);
    bad = json;
    bad["oauth"]["clientSecret"] = 5;
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it has to
    // name the setting by its dotted path.
    try {
        ApiConfiguration::FromJson(bad);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("oauth.clientSecret"), std::string::npos);
    }
    // A file that cannot be read is reported with the same exception type as bad content.
    EXPECT_THROW(ApiConfiguration::LoadFile("/nonexistent/voxla.json"), std::invalid_argument);

    // A local configuration has one base for every region, so "zh" gives the same address that was
    // passed in.
    auto local = ApiConfiguration::ForLocalServer("http://127.0.0.1:4000/", "cid", "sec");
    EXPECT_EQ(local.PRODUCTION_ServerEndpoint.GetAPIDomain("zh"), "http://127.0.0.1:4000/");
}
