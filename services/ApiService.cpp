/*
 * Holds the endpoint set in use, sends the sign-in requests and builds the addresses of the API
 * calls. Configure stores the sets and client credentials, Awake then makes the production set
 * current and derives the sign-in fields from it, and SwitchServer picks the regional API base
 * that the address builders put in front of their paths. Those builders only return text and send
 * nothing. The token and user requests return observables of the reply text, and the token holder
 * reaches back into the service to refresh.
 */
#include "services/ApiService.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "model/UrlText.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

using engine::rx::Observable;

namespace {

// An id the caller escaped already keeps its escapes.
std::string Escaped(std::string_view escapedId)
{
    return model::UrlText::EscapeEscaped(escapedId);
}

// The name describes the argument, not the result: it takes an id that is not escaped yet and
// escapes it. The address builders choose between this and Escaped by the form in which their
// caller hands the id over, so exchanging the two in a builder changes what its callers must pass.
std::string Raw(std::string_view id)
{
    return ApiService::EscapeUserId(id);
}

// The offset text is ours ("-05:00:00"); its colons stay, anything else would be escaped.
std::string Offset(std::string_view text)
{
    // "-05:00:00" holds only listed characters and passes unchanged, while "+01:00:00" has a plus
    // sign and is escaped. Empty text counts as plain and stays empty.
    bool plain = text.find_first_not_of("0123456789:-") == std::string_view::npos;
    return plain ? std::string(text) : ApiService::EscapeUserId(text);
}

// The flags travel as capitalised words; std::to_string would turn a bool into "1" or "0".
std::string Flag(bool value)
{
    return value ? "True" : "False";
}

} // namespace

std::string ApiService::EscapeUserId(std::string_view id)
{
    return model::UrlText::EscapeUserId(id);
}

std::string ApiService::TimeOffsetText(int64_t offsetSeconds)
{
    return model::UrlText::TimeOffsetText(offsetSeconds);
}

// The callback keeps a plain pointer to this object, so the service must stay at the address where
// it was constructed.
ApiService::ApiService()
{
    // The owner outlives its token holder, so the holder may call back into it.
    _tokens.RequestRefresh = [this](const std::string& refreshToken) {
        return RefreshAccessToken(refreshToken);
    };
}

void ApiService::Awake()
{
    // The service's own creation step: no root test and no warning.
    ApiService* registered = Registered();
    // Three cases: with nothing registered, this instance registers and survives scene changes; if
    // it is registered already, it goes straight on to the setup below; if another instance is
    // registered, this one's object is destroyed.
    if (!registered) {
        Register(this);
        engine::DontDestroyOnLoad(gameObject());
    } else if (registered != this) {
        engine::Destroy(gameObject());
        // Returning here leaves the duplicate without an endpoint set or sign-in fields.
        return;
    }
    // This copies the set, so Configure has to come before Awake. A later Configure changes the
    // stored production set but not the current one.
    _currentServerEndpoint = PRODUCTION_ServerEndpoint;
    Construct();
}

// The client id and secret are read when a token request is built, so new values apply from the
// next request. The endpoint sets take effect only through the copy made in Awake.
void ApiService::Configure(const ApiConfiguration& config)
{
    PRODUCTION_ServerEndpoint = config.PRODUCTION_ServerEndpoint;
    DEMO1_ServerEndpoint = config.DEMO1_ServerEndpoint;
    LOCAL_ServerEndpoint = config.LOCAL_ServerEndpoint;
    _singlePageClientId = config.ClientId;
    _singlePageClientSecret = config.ClientSecret;
    _notesPage = config.NotesPage;
}

// Caches the sign-in values of the current set. Whenever _currentServerEndpoint is replaced, this
// must run again, or sign-in would go on using the former set.
void ApiService::Construct()
{
    _auth0Domain = _currentServerEndpoint.Auth0Domain();
    _loginUrl = _currentServerEndpoint.LoginUri();
    _redirectUri = _currentServerEndpoint.RedirectUri();
}

// Reads the current set, so it belongs after Awake. "zh" in any case gives the Chinese base and
// everything else the English one. Only the API base changes: the sign-in fields stay, and
// addresses built earlier keep the old base because they are finished strings.
void ApiService::SwitchServer(std::string_view regionCode)
{
    _apiDomain = _currentServerEndpoint.GetAPIDomain(regionCode);
    engine::Debug::Log("Switch api domain to: " + _apiDomain);
}

// Both token requests pass through here. The body must already be serialised JSON; this adds only
// the content type and the conversion to bytes.
Observable<std::string> ApiService::PostJson(const std::string& url, const std::string& body) const
{
    return WebRequestHelper::Post(url, WebRequestHelper::Utf8(body),
                                  WebRequestHelper::Headers{{"Content-Type", "application/json"}});
}

// Exchanges the code from the sign-in callback for tokens. OAuth expects the redirect address here
// to equal the one in the authorisation request, so both have to come from the same endpoint set.
// The reply is returned as text, and storing the tokens is left to the caller.
Observable<std::string> ApiService::GetAccessTokenAndRefreshToken(const std::string& code,
                                                                  const std::string& codeVerifier) const
{
    nlohmann::ordered_json body;
    body["grant_type"] = "authorization_code";
    body["client_id"] = _singlePageClientId;
    body["client_secret"] = _singlePageClientSecret;
    body["code"] = code;
    body["redirect_uri"] = _redirectUri;
    // The verifier belongs to the PKCE form of the flow. Without one the key is left out entirely
    // instead of being sent as an empty string.
    if (!codeVerifier.empty())
        body["code_verifier"] = codeVerifier;
    // The log names the step only; the body holds the code and the client secret and must stay out
    // of it.
    engine::Debug::Log("Get token");
    // dump() throws if a value is not valid UTF-8. That happens in this call, before any request
    // exists, so it does not arrive through the observable.
    return PostJson(GetAuth0TokenUrl(), body.dump());
}

// The token holder calls this through the callback set in the constructor. The body needs neither
// redirect address nor verifier, since no authorisation code is being exchanged.
Observable<std::string> ApiService::RefreshAccessToken(const std::string& refreshToken) const
{
    nlohmann::ordered_json body;
    body["grant_type"] = "refresh_token";
    body["client_id"] = _singlePageClientId;
    body["client_secret"] = _singlePageClientSecret;
    body["refresh_token"] = refreshToken;
    engine::Debug::Log("Refresh access token");
    return PostJson(GetAuth0TokenUrl(), body.dump());
}

// Uses the token passed in rather than AuthorizationHeader(), so the caller decides whose details
// are fetched, whichever token the service holds.
Observable<std::string> ApiService::GetUserInfo(const std::string& accessToken) const
{
    return WebRequestHelper::Get(
        GetAuth0UserInfoUrl(),
        WebRequestHelper::Headers{{"Authorization", TokenSession::Bearer(accessToken)}});
}

// Sends the request with the service's own authorisation header. Nothing is cleared here, so
// dropping the held tokens is a separate step.
Observable<std::string> ApiService::Logout() const
{
    return WebRequestHelper::Get(GetAuth0UserLogoutUrl(), AuthorizationHeader());
}

// clang-format off
std::string ApiService::GetLearningModules(std::string_view u) const { return _apiDomain + "v3/ActiveLearning/GetLearningModules?userGuid=" + Escaped(u); }
// With user id "u1" and module 7 the text after the base is
// "v3/ActiveLearning/GetLearningData?userGuid=u1&actionModuleId=7".
std::string ApiService::GetLearningData(std::string_view u, int32_t id) const { return _apiDomain + "v3/ActiveLearning/GetLearningData?userGuid=" + Escaped(u) + "&actionModuleId=" + std::to_string(id); }
std::string ApiService::GetAskVoxlaData(std::string_view u) const { return _apiDomain + "v4/ActiveLearning/GetAskVoxaData?userGuid=" + Escaped(u); }
// Creating names the task and updating names the existing data record; the path is the same and
// only the query key differs.
std::string ApiService::PostVirtualCoach(std::string_view u, int64_t taskId) const { return _apiDomain + "v3/VirtualCoach/" + Escaped(u) + "?taskId=" + std::to_string(taskId); }
std::string ApiService::PutVirtualCoach(std::string_view u, int64_t dataId) const { return _apiDomain + "v3/VirtualCoach/" + Escaped(u) + "?dataId=" + std::to_string(dataId); }
std::string ApiService::GetBasicInfoUrl() const { return _apiDomain + "v3/Users/UserInfo"; }
// Differs from the combined variant below in the version segment alone.
std::string ApiService::GetModuleTrainingDataUrl(std::string_view u, int32_t id) const { return _apiDomain + "v2/Modules/GetTrainingData?userGuid=" + Escaped(u) + "&moduleId=" + std::to_string(id); }
std::string ApiService::GetCombinedModuleTrainingDataUrl(std::string_view u, int32_t id) const { return _apiDomain + "v4/Modules/GetTrainingData?userGuid=" + Escaped(u) + "&moduleId=" + std::to_string(id); }
std::string ApiService::GetUserProgressUrl(std::string_view u, bool f) const { return _apiDomain + "v3/UserProgress/Progress?userGuid=" + Escaped(u) + "&isContentfulStyle=" + Flag(f); }
std::string ApiService::PostModuleProcessUrl() const { return _apiDomain + "v2/UserModuleProcesses/AddModuleProcess"; }
std::string ApiService::PutModuleProcessUrl() const { return _apiDomain + "v2/UserModuleProcesses/UpdateModuleProcess"; }
std::string ApiService::GetPerformanceV3DataUrl(std::string_view u, int32_t m) const { return _apiDomain + "v3/Performances/UserPerformances?userId=" + Escaped(u) + "&currentModuleId=" + std::to_string(m); }
std::string ApiService::GetPerformanceV4DataUrl(std::string_view u, int32_t m) const { return _apiDomain + "v4/Performances/UserPerformances?userId=" + Escaped(u) + "&currentModuleId=" + std::to_string(m); }
// Expects the id unescaped, unlike the two performance addresses above.
std::string ApiService::GetPerformanceOverallDataUrl(std::string_view u) const { return _apiDomain + "v3/Performances/OverallScore?userId=" + Raw(u); }
// An offset of "-05:00:00" appears as "&timeoffset=-05:00:00", colons included.
std::string ApiService::PostPerformanceRecordsActivityUrl(std::string_view u, std::string_view offset) const { return _apiDomain + "v3/Performances/Activity?userId=" + Escaped(u) + "&timeoffset=" + Offset(offset) + "&isContentfulStyle=" + Flag(false); }
std::string ApiService::PutFirstTimePlayUrl(std::string_view u, bool f) const { return _apiDomain + "Users/FirstTimePlay?extUserId=" + Raw(u) + "&finished=" + Flag(f); }
std::string ApiService::PutFirstTimeMiniGameCoachMarkUrl(std::string_view u, bool f) const { return _apiDomain + "Users/FTXMinigameCoachMark?extUserId=" + Escaped(u) + "&finished=" + Flag(f); }
std::string ApiService::PutFirstTimeRoleplayAwardCoachMarkUrl(std::string_view u, bool f) const { return _apiDomain + "Users/FTXRoleplayAwardCoachMark?extUserId=" + Escaped(u) + "&finished=" + Flag(f); }
std::string ApiService::PutTermsAndPolicyUrl(std::string_view u, bool f) const { return _apiDomain + "Users/TermsAndPolicy?extUserId=" + Escaped(u) + "&accepted=" + Flag(f); }
// The two ids arrive in different forms: the user id already escaped, the picture id not. The
// package subscription builders below treat their user and package ids the same way.
std::string ApiService::PutUserProfilePicture(std::string_view u, std::string_view p) const { return _apiDomain + "Users/ProfilePicture?extUserId=" + Escaped(u) + "&pictureContentfulId=" + Raw(p); }
std::string ApiService::GetPackageSubscriptionsUrl(std::string_view u) const { return _apiDomain + "PackageSubscriptions/GetByUser?userExternalId=" + Escaped(u) + "&isContentfulStyle=" + Flag(false); }
std::string ApiService::PostPackageSubscriptionsUrl(std::string_view u, std::string_view p, bool f) const { return _apiDomain + "PackageSubscriptions/New?userExternalId=" + Escaped(u) + "&packageExternalId=" + Raw(p) + "&isInterested=" + Flag(f); }
std::string ApiService::PutPackageSubscriptionsUrl(std::string_view u, std::string_view p, bool f) const { return _apiDomain + "PackageSubscriptions/Update?userExternalId=" + Escaped(u) + "&packageExternalId=" + Raw(p) + "&isInterested=" + Flag(f); }
std::string ApiService::GetBadgesUrl(int32_t companyId, bool) const { return _apiDomain + "v2/Badges/GetBadgesByCompany?companyId=" + std::to_string(companyId); }
std::string ApiService::GetBadgesUrl(std::string_view u, bool f) const { return _apiDomain + "v3/Badges/User?userExtId=" + Raw(u) + "&excludeScenarioType=" + Flag(f); }
std::string ApiService::GetBadgesUnlockUrl(std::string_view u, bool f) const { return _apiDomain + "v3/BadgeUnlocks?userId=" + Escaped(u) + "&isContentfulStyle=" + Flag(f); }
std::string ApiService::PostActionBadgeUnlockUrl(std::string_view u, int32_t b) const { return _apiDomain + "v3/BadgeUnlocks/AddNewActionBadgeUnlock?extUserId=" + Escaped(u) + "&badgeId=" + std::to_string(b); }
// Takes the user before the badge, while the next method takes the badge first. They also address
// different resources, "ViewStatus" and "Status", though their query keys are the same.
std::string ApiService::PutBadgesViewStatusUrl(std::string_view u, int32_t b, int32_t s) const { return _apiDomain + "v3/BadgeUnlocks/ViewStatus?extUserId=" + Escaped(u) + "&badgeId=" + std::to_string(b) + "&newStatus=" + std::to_string(s); }
std::string ApiService::PutBadgeUnlockStatusUrl(int32_t b, std::string_view u, int32_t s) const { return _apiDomain + "v3/BadgeUnlocks/Status?extUserId=" + Escaped(u) + "&badgeId=" + std::to_string(b) + "&newStatus=" + std::to_string(s); }
std::string ApiService::PostUserFeedbackUrl() const { return _apiDomain + "UserFeedbacks"; }
std::string ApiService::PostScoresUrl(std::string_view u) const { return _apiDomain + "UserScores/NewScoresBaseContentful?userId=" + Raw(u); }
std::string ApiService::GetGuidelineStatusesUrl(std::string_view u) const { return _apiDomain + "v1/GuidelineStatuses?userExternalId=" + Escaped(u) + "&isContentfulStyle=" + Flag(false); }
std::string ApiService::PostGuidelinesIsChangeUrl() const { return _apiDomain + "v1/GuidelineStatuses"; }
std::string ApiService::PutGuidelinesIsChangeUrl() const { return _apiDomain + "v1/GuidelineStatuses/UpdateFavorite"; }
std::string ApiService::PutGuidelineViewStateUrl() const { return _apiDomain + "v1/GuidelineStatuses/UpdateView"; }
std::string ApiService::GetUserProfile(std::string_view u) const { return _apiDomain + "v4/UserProfile/" + Escaped(u) + "/UserProfile"; }
// Reading, creating and updating a profile share one address, so a change to the path in
// GetUserProfile reaches all three.
std::string ApiService::PostUserProfile(std::string_view u) const { return GetUserProfile(u); }
std::string ApiService::PutUserProfile(std::string_view u) const { return GetUserProfile(u); }
std::string ApiService::GetUserTasks(std::string_view u) const { return _apiDomain + "v4/User/" + Raw(u) + "/Tasks"; }
// The task id is a path segment here but a query value in the two v3 builders below. For task 12
// this ends in "/MissionData/12", and PutMissionData with mission 3 ends in
// "/MissionData?taskId=12&missionId=3".
std::string ApiService::GetUserMissionData(std::string_view u, int64_t t) const { return _apiDomain + "v4/User/" + Escaped(u) + "/MissionData/" + std::to_string(t); }
std::string ApiService::PostMissionData(std::string_view u, int64_t t) const { return _apiDomain + "v3/User/" + Escaped(u) + "/MissionData?taskId=" + std::to_string(t); }
std::string ApiService::PutMissionData(std::string_view u, int64_t t, int64_t m) const { return _apiDomain + "v3/User/" + Escaped(u) + "/MissionData?taskId=" + std::to_string(t) + "&missionId=" + std::to_string(m); }
std::string ApiService::PostMessage(std::string_view u, int64_t d) const { return _apiDomain + "v3/User/" + Escaped(u) + "/Message?userMissionDataId=" + std::to_string(d); }
// The second argument becomes a path segment and the third a query value; both are escaped here,
// while the user id must come escaped.
std::string ApiService::GetSurveysV3(std::string_view u, std::string_view t, std::string_view m) const { return _apiDomain + "v3/User/" + Escaped(u) + "/Surveys/" + Raw(t) + "?missionId=" + Raw(m); }
std::string ApiService::GetSurveysV4(std::string_view u, std::string_view t, std::string_view m) const { return _apiDomain + "v4/User/" + Escaped(u) + "/Surveys/" + Raw(t) + "?missionId=" + Raw(m); }
// Takes the user id unescaped, as GetUserTasks does.
std::string ApiService::GetUserNotes(std::string_view u) const { return _apiDomain + "v3/User/" + Raw(u) + "/Notes"; }
std::string ApiService::GetUserNotesV4(std::string_view u, int32_t m) const { return _apiDomain + "v4//User/" + Escaped(u) + "/Notes/" + std::to_string(m); }
// clang-format on
