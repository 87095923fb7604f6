/*
 * Lets the models ask for backend URLs and the authorization header through the model::Backend
 * interface, without naming the client that builds them. The class has no fields of its own and
 * its methods are const, so there is nothing to set up or to renew when the region changes.
 * Results are returned by value and stay readable after the client is gone. Fetch them just before
 * each request, because a string or map kept from earlier still carries the old region or token.
 */
#pragma once

#include "model/ports/Backend.h"

// The models' backend port on the backend client of the scene (ApiService), looked up at each
// call so that the client's region and token are those current then. Without a client the URLs
// are empty and the port's requests fail.
class ApiServiceBackend : public model::Backend {
public:
    // Lets a caller tell a missing client from other causes of failure before it asks for a URL.
    bool IsAvailable() const override;
    Headers AuthorizationHeader() const override;
    std::string GetBasicInfoUrl() const override;
    std::string GetUserProgressUrl(std::string_view escapedUserId, bool isContentfulStyle) const override;
    std::string GetModuleTrainingDataUrl(std::string_view escapedUserId, int32_t moduleId) const override;
    std::string GetCombinedModuleTrainingDataUrl(std::string_view escapedUserId,
                                                 int32_t moduleId) const override;
    // The parameter name carries the rule: userId is raw and gets escaped by the client,
    // escapedUserId must be escaped already. Keep to this when adding a method, since the types
    // are the same.
    std::string PostScoresUrl(std::string_view userId) const override;
    std::string PostUserFeedbackUrl() const override;
    std::string PostModuleProcessUrl() const override;
    std::string PutModuleProcessUrl() const override;
    std::string PutFirstTimePlayUrl(std::string_view userId, bool finished) const override;
    std::string PutTermsAndPolicyUrl(std::string_view escapedUserId, bool accepted) const override;
    std::string GetPackageSubscriptionsUrl(std::string_view escapedUserId) const override;
    std::string PostPackageSubscriptionsUrl(std::string_view escapedUserId, std::string_view packageId,
                                            bool isInterested) const override;
    // Takes the same arguments as PostPackageSubscriptionsUrl; the caller must pair each URL with
    // the matching HTTP verb, because the string does not carry it.
    std::string PutPackageSubscriptionsUrl(std::string_view escapedUserId, std::string_view packageId,
                                           bool isInterested) const override;
    std::string GetGuidelineStatusesUrl(std::string_view escapedUserId) const override;
    std::string PostGuidelinesIsChangeUrl() const override;
    std::string PutGuidelineViewStateUrl() const override;
    std::string GetPerformanceV4DataUrl(std::string_view escapedUserId,
                                        int32_t currentModuleId) const override;
    std::string GetPerformanceOverallDataUrl(std::string_view userId) const override;
    std::string PostPerformanceRecordsActivityUrl(std::string_view escapedUserId,
                                                  std::string_view timeOffset) const override;
    // Only the lookup by user is offered through the port; the client's overload by company id is
    // not.
    std::string GetBadgesUrl(std::string_view userId, bool excludeScenarioType) const override;
    std::string GetBadgesUnlockUrl(std::string_view escapedUserId, bool isContentfulStyle) const override;
    std::string PostActionBadgeUnlockUrl(std::string_view escapedUserId, int32_t badgeId) const override;
    std::string PutBadgesViewStatusUrl(std::string_view escapedUserId, int32_t badgeId,
                                       int32_t newStatus) const override;
    // Note the order: badge id, user id, status. A call written in the order of
    // PutBadgesViewStatusUrl does not compile, because a string view and an int32_t do not convert
    // into each other.
    std::string PutBadgeUnlockStatusUrl(int32_t badgeId, std::string_view escapedUserId,
                                        int32_t newStatus) const override;
    std::string GetUserTasks(std::string_view userId) const override;
    std::string GetUserNotes(std::string_view userId) const override;
    std::string GetUserNotesV4(std::string_view escapedUserId, int32_t moduleId) const override;
    std::string GetLearningModules(std::string_view escapedUserId) const override;
    std::string GetAskVoxlaData(std::string_view escapedUserId) const override;
    std::string GetLearningData(std::string_view escapedUserId, int32_t actionModuleId) const override;
    std::string GetUserProfile(std::string_view escapedUserId) const override;
    std::string GetUserMissionData(std::string_view escapedUserId, int64_t taskId) const override;
    std::string PostMissionData(std::string_view escapedUserId, int64_t taskId) const override;
    // The task id goes before the mission id, and the compiler cannot tell them apart.
    std::string PutMissionData(std::string_view escapedUserId, int64_t taskId,
                               int64_t missionId) const override;
    std::string PostMessage(std::string_view escapedUserId, int64_t missionDataId) const override;
    std::string PostVirtualCoach(std::string_view escapedUserId, int64_t taskId) const override;
    std::string PutVirtualCoach(std::string_view escapedUserId, int64_t dataId) const override;
    // The last two ids are raw text, even though the user id is escaped.
    std::string GetSurveysV3(std::string_view escapedUserId, std::string_view taskId,
                             std::string_view missionId) const override;
    std::string GetSurveysV4(std::string_view escapedUserId, std::string_view taskId,
                             std::string_view missionId) const override;
    std::string NotesHostedPageUrl() const override;
    // The base is only searched and not stored, so the view needs to live no longer than the call.
    std::string NotesPackageUrl(std::string_view baseAssetUrl) const override;
};
