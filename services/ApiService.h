#pragma once

#include "engine/rx/Rx.h"
#include "foundation/SceneSingleton.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/content/AssetProtocol.h"
#include "services/ApiConfiguration.h"
#include "services/ApiEndpointAsset.h"
#include "services/login/TokenSession.h"

#include <cstdint>
#include <string>
#include <string_view>

// The backend client: the endpoint set in use, the region's API base, the token owner
// (`TokenSession`, whose bearer value every authorised request carries), every backend URL, and
// the four identity-service calls. It sends nothing else itself.
//
// URL values: user ids named `escapedUserId` come already escaped (EscapeUserId); ids named
// `userId` or `...Id` text come as they are and are escaped here, so that no id can change the
// shape of a request. Integers are decimal, flags "True"/"False".
class ApiService : public SceneSingleton<ApiService> {
public:
    inline static const std::string ContentfulAssetProtocol{model::kDefaultAssetProtocol};
    inline static const std::string TagApiService = "ApiService";

    // Set in the scene.
    ApiEndpointAsset PRODUCTION_ServerEndpoint;
    ApiEndpointAsset DEMO1_ServerEndpoint;
    ApiEndpointAsset LOCAL_ServerEndpoint;
    // Takes the endpoint sets and the OAuth settings, as the scene sets them.
    void Configure(const ApiConfiguration& config);
    const NotesPageSettings& NotesPage() const { return _notesPage; }

    // The URL escaping of user ids: UTF-8 bytes; a space becomes "+"; control bytes, bytes above
    // 126 and & ; : < > = ? / \ ! # % + $ , { } | ^ [ ] @ " ' ` become "%xx" in lower-case hex.
    static std::string EscapeUserId(std::string_view id);
    // The device's offset from UTC as "[-]HH:MM:SS".
    static std::string TimeOffsetText(int64_t offsetSeconds);

    ApiService();

    void SwitchServer(std::string_view regionCode);
    void Construct();

    // The trainee's tokens: sign-in and the session store and renew them there.
    TokenSession& Tokens() { return _tokens; }
    const TokenSession& Tokens() const { return _tokens; }
    const std::string& AccessToken() const { return _tokens.AccessToken(); }
    // In memory only, for callers that bring a token of their own.
    void SetAccessToken(std::string token) { _tokens.SetAccessToken(std::move(token)); }
    const std::string& LoginUrl() const { return _loginUrl; }
    const std::string& APIDomain() const { return _apiDomain; }
    const std::string& Auth0Domain() const { return _auth0Domain; }
    const std::string& RedirectUri() const { return _redirectUri; }
    std::string AuthorizationHeaderValue() const { return _tokens.BearerValue(); }
    // A new map each call, which the caller may extend.
    WebRequestHelper::Headers AuthorizationHeader() const
    {
        return {{"Authorization", AuthorizationHeaderValue()}};
    }

    // Identity service.
    std::string GetAuth0TokenUrl() const { return _auth0Domain + "oauth/token"; }
    std::string GetAuth0UserInfoUrl() const { return _auth0Domain + "userinfo"; }
    std::string GetAuth0UserLogoutUrl() const { return _auth0Domain + "v2/logout"; }
    // With a PKCE verifier, it is sent last as "code_verifier".
    engine::rx::Observable<std::string>
    GetAccessTokenAndRefreshToken(const std::string& code, const std::string& codeVerifier = {}) const;
    engine::rx::Observable<std::string> RefreshAccessToken(const std::string& refreshToken) const;
    engine::rx::Observable<std::string> GetUserInfo(const std::string& accessToken) const;
    engine::rx::Observable<std::string> Logout() const;

    // Backend URLs.
    std::string GetLearningModules(std::string_view escapedUserId) const;
    std::string GetLearningData(std::string_view escapedUserId, int32_t actionModuleId) const;
    std::string GetAskVoxlaData(std::string_view escapedUserId) const;
    std::string PostVirtualCoach(std::string_view escapedUserId, int64_t taskId) const;
    std::string PutVirtualCoach(std::string_view escapedUserId, int64_t dataId) const;
    std::string GetBasicInfoUrl() const;
    std::string GetModuleTrainingDataUrl(std::string_view escapedUserId, int32_t moduleId) const;
    std::string GetCombinedModuleTrainingDataUrl(std::string_view escapedUserId, int32_t moduleId) const;
    std::string GetUserProgressUrl(std::string_view escapedUserId, bool isContentfulStyle) const;
    std::string PostModuleProcessUrl() const;
    std::string PutModuleProcessUrl() const;
    std::string GetPerformanceV3DataUrl(std::string_view escapedUserId, int32_t currentModuleId) const;
    std::string GetPerformanceV4DataUrl(std::string_view escapedUserId, int32_t currentModuleId) const;
    std::string GetPerformanceOverallDataUrl(std::string_view userId) const;
    std::string PostPerformanceRecordsActivityUrl(std::string_view escapedUserId,
                                                  std::string_view timeOffset) const;
    std::string PutFirstTimePlayUrl(std::string_view userId, bool finished) const;
    std::string PutFirstTimeMiniGameCoachMarkUrl(std::string_view escapedUserId, bool finished) const;
    std::string PutFirstTimeRoleplayAwardCoachMarkUrl(std::string_view escapedUserId, bool finished) const;
    std::string PutTermsAndPolicyUrl(std::string_view escapedUserId, bool accepted) const;
    std::string PutUserProfilePicture(std::string_view escapedUserId,
                                      std::string_view pictureContentfulId) const;
    std::string GetPackageSubscriptionsUrl(std::string_view escapedUserId) const;
    std::string PostPackageSubscriptionsUrl(std::string_view escapedUserId, std::string_view packageId,
                                            bool isInterested) const;
    std::string PutPackageSubscriptionsUrl(std::string_view escapedUserId, std::string_view packageId,
                                           bool isInterested) const;
    std::string GetBadgesUrl(int32_t companyId, bool unused) const;
    std::string GetBadgesUrl(std::string_view userId, bool excludeScenarioType) const;
    std::string GetBadgesUnlockUrl(std::string_view escapedUserId, bool isContentfulStyle) const;
    std::string PostActionBadgeUnlockUrl(std::string_view escapedUserId, int32_t badgeId) const;
    std::string PutBadgesViewStatusUrl(std::string_view escapedUserId, int32_t badgeId,
                                       int32_t newStatus) const;
    std::string PutBadgeUnlockStatusUrl(int32_t badgeId, std::string_view escapedUserId,
                                        int32_t newStatus) const;
    std::string PostUserFeedbackUrl() const;
    std::string PostScoresUrl(std::string_view userId) const;
    std::string GetGuidelineStatusesUrl(std::string_view escapedUserId) const;
    std::string PostGuidelinesIsChangeUrl() const;
    std::string PutGuidelinesIsChangeUrl() const;
    std::string PutGuidelineViewStateUrl() const;
    std::string GetUserProfile(std::string_view escapedUserId) const;
    std::string PostUserProfile(std::string_view escapedUserId) const;
    std::string PutUserProfile(std::string_view escapedUserId) const;
    std::string GetUserTasks(std::string_view userId) const;
    std::string GetUserMissionData(std::string_view escapedUserId, int64_t taskId) const;
    std::string PostMissionData(std::string_view escapedUserId, int64_t taskId) const;
    std::string PutMissionData(std::string_view escapedUserId, int64_t taskId, int64_t missionId) const;
    std::string PostMessage(std::string_view escapedUserId, int64_t missionDataId) const;
    std::string GetSurveysV3(std::string_view escapedUserId, std::string_view taskId,
                             std::string_view missionId) const;
    std::string GetSurveysV4(std::string_view escapedUserId, std::string_view taskId,
                             std::string_view missionId) const;
    std::string GetUserNotes(std::string_view userId) const;
    std::string GetUserNotesV4(std::string_view escapedUserId, int32_t moduleId) const;

protected:
    void Awake() override;

private:
    engine::rx::Observable<std::string> PostJson(const std::string& url, const std::string& body) const;

    ApiEndpointAsset _currentServerEndpoint;
    NotesPageSettings _notesPage;
    std::string _auth0Domain;
    std::string _loginUrl;
    std::string _redirectUri;
    std::string _apiDomain;
    TokenSession _tokens{};
    // Settings: never logged, never shown.
    std::string _singlePageClientId;
    std::string _singlePageClientSecret;
};
