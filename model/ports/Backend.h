#pragma once

#include "engine/rx/Rx.h"
#include "foundation/web/WebRequestHelper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// What the models ask of the backend client: the URLs they send to, and the header map with the
// access token current at the call. The session hands one to each model it makes. The request
// helpers below are the only way the models send to the backend, so that a backend that is not
// running fails every request the same way, on its error channel (BackendUnavailable).
//
// URL values as the client takes them: `escapedUserId` comes escaped (EscapeUserId), `userId` and
// other ids come as they are.
class Backend {
public:
    using Headers = WebRequestHelper::Headers;
    using Bytes = WebRequestHelper::Bytes;
    // A finished download: its bytes and headers, released by the caller.
    using Request = WebRequestHelper::Request;

    virtual ~Backend() = default;

    // False while there is no backend client; the URLs are then empty and requests fail.
    virtual bool IsAvailable() const = 0;
    // "Authorization: Bearer {token}" with the token current now; a new map each call.
    virtual Headers AuthorizationHeader() const = 0;

    // Start-up, progress and what the trainee produces.
    virtual std::string GetBasicInfoUrl() const = 0;
    virtual std::string GetUserProgressUrl(std::string_view escapedUserId, bool isContentfulStyle) const = 0;
    virtual std::string GetCombinedModuleTrainingDataUrl(std::string_view escapedUserId,
                                                         int32_t moduleId) const = 0;
    // The training data of the REST road (v2), for modules without an archive.
    virtual std::string GetModuleTrainingDataUrl(std::string_view escapedUserId, int32_t moduleId) const = 0;
    virtual std::string PostScoresUrl(std::string_view userId) const = 0;
    virtual std::string PostUserFeedbackUrl() const = 0;
    virtual std::string PostModuleProcessUrl() const = 0;
    virtual std::string PutModuleProcessUrl() const = 0;
    virtual std::string PutFirstTimePlayUrl(std::string_view userId, bool finished) const = 0;
    virtual std::string PutTermsAndPolicyUrl(std::string_view escapedUserId, bool accepted) const = 0;
    virtual std::string GetPackageSubscriptionsUrl(std::string_view escapedUserId) const = 0;
    virtual std::string PostPackageSubscriptionsUrl(std::string_view escapedUserId,
                                                    std::string_view packageId, bool isInterested) const = 0;
    virtual std::string PutPackageSubscriptionsUrl(std::string_view escapedUserId, std::string_view packageId,
                                                   bool isInterested) const = 0;
    virtual std::string GetGuidelineStatusesUrl(std::string_view escapedUserId) const = 0;
    virtual std::string PostGuidelinesIsChangeUrl() const = 0;
    virtual std::string PutGuidelineViewStateUrl() const = 0;

    // Performance.
    virtual std::string GetPerformanceV4DataUrl(std::string_view escapedUserId,
                                                int32_t currentModuleId) const = 0;
    virtual std::string GetPerformanceOverallDataUrl(std::string_view userId) const = 0;
    virtual std::string PostPerformanceRecordsActivityUrl(std::string_view escapedUserId,
                                                          std::string_view timeOffset) const = 0;

    // Badges.
    virtual std::string GetBadgesUrl(std::string_view userId, bool excludeScenarioType) const = 0;
    virtual std::string GetBadgesUnlockUrl(std::string_view escapedUserId, bool isContentfulStyle) const = 0;
    virtual std::string PostActionBadgeUnlockUrl(std::string_view escapedUserId, int32_t badgeId) const = 0;
    virtual std::string PutBadgesViewStatusUrl(std::string_view escapedUserId, int32_t badgeId,
                                               int32_t newStatus) const = 0;
    virtual std::string PutBadgeUnlockStatusUrl(int32_t badgeId, std::string_view escapedUserId,
                                                int32_t newStatus) const = 0;

    // Tasks, notes, action learning and the knowledge base.
    virtual std::string GetUserTasks(std::string_view userId) const = 0;
    virtual std::string GetUserNotes(std::string_view userId) const = 0;
    // The notes of one module, for the notes list.
    virtual std::string GetUserNotesV4(std::string_view escapedUserId, int32_t moduleId) const = 0;
    virtual std::string GetLearningModules(std::string_view escapedUserId) const = 0;
    virtual std::string GetAskVoxlaData(std::string_view escapedUserId) const = 0;
    virtual std::string GetLearningData(std::string_view escapedUserId, int32_t actionModuleId) const = 0;

    // The mission conversations, the task pages and the notes pages: the mission profile, the
    // mission data of a task, the shared messages, the virtual coach's records and the surveys.
    virtual std::string GetUserProfile(std::string_view escapedUserId) const = 0;
    virtual std::string GetUserMissionData(std::string_view escapedUserId, int64_t taskId) const = 0;
    virtual std::string PostMissionData(std::string_view escapedUserId, int64_t taskId) const = 0;
    virtual std::string PutMissionData(std::string_view escapedUserId, int64_t taskId,
                                       int64_t missionId) const = 0;
    virtual std::string PostMessage(std::string_view escapedUserId, int64_t missionDataId) const = 0;
    virtual std::string PostVirtualCoach(std::string_view escapedUserId, int64_t taskId) const = 0;
    virtual std::string PutVirtualCoach(std::string_view escapedUserId, int64_t dataId) const = 0;
    virtual std::string GetSurveysV3(std::string_view escapedUserId, std::string_view taskId,
                                     std::string_view missionId) const = 0;
    virtual std::string GetSurveysV4(std::string_view escapedUserId, std::string_view taskId,
                                     std::string_view missionId) const = 0;

    // Where the notes page comes from: the hosted page, and the package for a session whose content
    // base is `baseAssetUrl` (the alternative host's when the base names its domain word). Empty
    // without a client.
    virtual std::string NotesHostedPageUrl() const = 0;
    virtual std::string NotesPackageUrl(std::string_view baseAssetUrl) const = 0;

    // The authorization header and "Content-Type: application/json".
    Headers JsonHeaders() const;
    // The requests, all with the current token; the answer text is delivered on the main loop.
    engine::rx::Observable<std::string> Get(const std::string& url) const;
    // With the caller's headers (the mission requests send their JSON headers on a GET too).
    engine::rx::Observable<std::string> Get(const std::string& url, const Headers& headers) const;
    engine::rx::Observable<std::string> Post(const std::string& url, Bytes body, const Headers& headers,
                                             const RequestOptions& options = {}) const;
    engine::rx::Observable<std::string> Put(const std::string& url, std::optional<Bytes> body,
                                            const Headers& headers) const;
    // A medium, a page package or an archive of the content service: no token, and a 401 fails it
    // like any status. It needs no client, since the content service is not the backend.
    static engine::rx::Observable<Request> Download(const std::string& url);
};

} // namespace model
