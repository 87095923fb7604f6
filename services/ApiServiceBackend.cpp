/*
 * Forwards each call of the models' backend port to the ApiService of the scene and passes the
 * arguments on unchanged. The URL methods go through the local Url helper, which looks the client
 * up, runs a small lambda on it and gives an empty string when there is none. IsAvailable and
 * AuthorizationHeader make the same lookup themselves. Nothing is kept between calls, so a result
 * reflects the client at the moment of the call. Building a URL sends nothing; the request is left
 * to the caller.
 */
#include "services/ApiServiceBackend.h"

#include "services/ApiService.h"

namespace {

// A URL of the running client; empty without one.
template <class Build> std::string Url(Build build)
{
    // The pointer is not stored, so a client that appears or goes away between two calls is
    // noticed at the next one.
    const ApiService* api = ApiService::Instance();
    // The lambda runs before Url returns, which is why callers may capture their string views by
    // reference; storing it for later would leave those references dangling. The empty string is
    // the only sign of a missing client, as nothing is thrown or logged here.
    return api ? build(*api) : std::string{};
}

} // namespace

bool ApiServiceBackend::IsAvailable() const
{
    // Checks only that the scene has a client. It tells nothing about a region having been chosen
    // or a token being held.
    return ApiService::Instance() != nullptr;
}

model::Backend::Headers ApiServiceBackend::AuthorizationHeader() const
{
    // An empty map means that there is no client. With one, the "Authorization" entry is present
    // whatever the state of the token, and a map fetched before a renewal keeps the old value.
    auto* api = ApiService::Instance();
    return api ? api->AuthorizationHeader() : model::Backend::Headers{};
}

std::string ApiServiceBackend::GetBasicInfoUrl() const
{
    return Url([&](const ApiService& api) { return api.GetBasicInfoUrl(); });
}

std::string ApiServiceBackend::GetUserProgressUrl(std::string_view escapedUserId,
                                                  bool isContentfulStyle) const
{
    return Url(
        [&](const ApiService& api) { return api.GetUserProgressUrl(escapedUserId, isContentfulStyle); });
}

std::string ApiServiceBackend::GetModuleTrainingDataUrl(std::string_view escapedUserId,
                                                        int32_t moduleId) const
{
    return Url([&](const ApiService& api) { return api.GetModuleTrainingDataUrl(escapedUserId, moduleId); });
}

// Has the same parameters as GetModuleTrainingDataUrl, so a mix-up of the two compiles; only the
// client method in the lambda tells them apart.
std::string ApiServiceBackend::GetCombinedModuleTrainingDataUrl(std::string_view escapedUserId,
                                                                int32_t moduleId) const
{
    return Url(
        [&](const ApiService& api) { return api.GetCombinedModuleTrainingDataUrl(escapedUserId, moduleId); });
}

// Takes the id as it is, because the client escapes it. An id escaped beforehand would be escaped
// twice: "a@b" would go from "a%40b" to "a%2540b" and name another user.
std::string ApiServiceBackend::PostScoresUrl(std::string_view userId) const
{
    return Url([&](const ApiService& api) { return api.PostScoresUrl(userId); });
}

std::string ApiServiceBackend::PostUserFeedbackUrl() const
{
    return Url([&](const ApiService& api) { return api.PostUserFeedbackUrl(); });
}

std::string ApiServiceBackend::PostModuleProcessUrl() const
{
    return Url([&](const ApiService& api) { return api.PostModuleProcessUrl(); });
}

std::string ApiServiceBackend::PutModuleProcessUrl() const
{
    return Url([&](const ApiService& api) { return api.PutModuleProcessUrl(); });
}

std::string ApiServiceBackend::PutFirstTimePlayUrl(std::string_view userId, bool finished) const
{
    return Url([&](const ApiService& api) { return api.PutFirstTimePlayUrl(userId, finished); });
}

// The id must be escaped by the caller, unlike in PutFirstTimePlayUrl above: "a&b" has to arrive
// as "a%26b". Both kinds are string views, so the compiler cannot catch a swap.
std::string ApiServiceBackend::PutTermsAndPolicyUrl(std::string_view escapedUserId, bool accepted) const
{
    return Url([&](const ApiService& api) { return api.PutTermsAndPolicyUrl(escapedUserId, accepted); });
}

std::string ApiServiceBackend::GetPackageSubscriptionsUrl(std::string_view escapedUserId) const
{
    return Url([&](const ApiService& api) { return api.GetPackageSubscriptionsUrl(escapedUserId); });
}

// Mixes both conventions: the user id arrives escaped, while packageId arrives raw and is escaped
// by the client.
std::string ApiServiceBackend::PostPackageSubscriptionsUrl(std::string_view escapedUserId,
                                                           std::string_view packageId,
                                                           bool isInterested) const
{
    return Url([&](const ApiService& api) {
        return api.PostPackageSubscriptionsUrl(escapedUserId, packageId, isInterested);
    });
}

std::string ApiServiceBackend::PutPackageSubscriptionsUrl(std::string_view escapedUserId,
                                                          std::string_view packageId, bool isInterested) const
{
    return Url([&](const ApiService& api) {
        return api.PutPackageSubscriptionsUrl(escapedUserId, packageId, isInterested);
    });
}

std::string ApiServiceBackend::GetGuidelineStatusesUrl(std::string_view escapedUserId) const
{
    return Url([&](const ApiService& api) { return api.GetGuidelineStatusesUrl(escapedUserId); });
}

std::string ApiServiceBackend::PostGuidelinesIsChangeUrl() const
{
    return Url([&](const ApiService& api) { return api.PostGuidelinesIsChangeUrl(); });
}

std::string ApiServiceBackend::PutGuidelineViewStateUrl() const
{
    return Url([&](const ApiService& api) { return api.PutGuidelineViewStateUrl(); });
}

// The client has a V3 form as well, which this class does not forward.
std::string ApiServiceBackend::GetPerformanceV4DataUrl(std::string_view escapedUserId,
                                                       int32_t currentModuleId) const
{
    return Url(
        [&](const ApiService& api) { return api.GetPerformanceV4DataUrl(escapedUserId, currentModuleId); });
}

std::string ApiServiceBackend::GetPerformanceOverallDataUrl(std::string_view userId) const
{
    return Url([&](const ApiService& api) { return api.GetPerformanceOverallDataUrl(userId); });
}

// The offset text goes on untouched; this class neither builds it nor checks its form.
std::string ApiServiceBackend::PostPerformanceRecordsActivityUrl(std::string_view escapedUserId,
                                                                 std::string_view timeOffset) const
{
    return Url([&](const ApiService& api) {
        return api.PostPerformanceRecordsActivityUrl(escapedUserId, timeOffset);
    });
}

// The client has a second GetBadgesUrl that takes a company id and a flag. The string view selects
// the one by user, so the type of the first argument decides which URL comes back.
std::string ApiServiceBackend::GetBadgesUrl(std::string_view userId, bool excludeScenarioType) const
{
    return Url([&](const ApiService& api) { return api.GetBadgesUrl(userId, excludeScenarioType); });
}

std::string ApiServiceBackend::GetBadgesUnlockUrl(std::string_view escapedUserId,
                                                  bool isContentfulStyle) const
{
    return Url(
        [&](const ApiService& api) { return api.GetBadgesUnlockUrl(escapedUserId, isContentfulStyle); });
}

std::string ApiServiceBackend::PostActionBadgeUnlockUrl(std::string_view escapedUserId, int32_t badgeId) const
{
    return Url([&](const ApiService& api) { return api.PostActionBadgeUnlockUrl(escapedUserId, badgeId); });
}

std::string ApiServiceBackend::PutBadgesViewStatusUrl(std::string_view escapedUserId, int32_t badgeId,
                                                      int32_t newStatus) const
{
    return Url(
        [&](const ApiService& api) { return api.PutBadgesViewStatusUrl(escapedUserId, badgeId, newStatus); });
}

// The badge id comes first here but second in PutBadgesViewStatusUrl. The order follows the
// client's method, so keep the two in step.
std::string ApiServiceBackend::PutBadgeUnlockStatusUrl(int32_t badgeId, std::string_view escapedUserId,
                                                       int32_t newStatus) const
{
    return Url([&](const ApiService& api) {
        return api.PutBadgeUnlockStatusUrl(badgeId, escapedUserId, newStatus);
    });
}

std::string ApiServiceBackend::GetUserTasks(std::string_view userId) const
{
    return Url([&](const ApiService& api) { return api.GetUserTasks(userId); });
}

std::string ApiServiceBackend::GetUserNotes(std::string_view userId) const
{
    return Url([&](const ApiService& api) { return api.GetUserNotes(userId); });
}

// Wants an escaped id, while GetUserNotes above takes a raw one; a caller that moves from one to
// the other must change what it passes.
std::string ApiServiceBackend::GetUserNotesV4(std::string_view escapedUserId, int32_t moduleId) const
{
    return Url([&](const ApiService& api) { return api.GetUserNotesV4(escapedUserId, moduleId); });
}

std::string ApiServiceBackend::GetLearningModules(std::string_view escapedUserId) const
{
    return Url([&](const ApiService& api) { return api.GetLearningModules(escapedUserId); });
}

std::string ApiServiceBackend::GetAskVoxlaData(std::string_view escapedUserId) const
{
    return Url([&](const ApiService& api) { return api.GetAskVoxlaData(escapedUserId); });
}

std::string ApiServiceBackend::GetLearningData(std::string_view escapedUserId, int32_t actionModuleId) const
{
    return Url([&](const ApiService& api) { return api.GetLearningData(escapedUserId, actionModuleId); });
}

std::string ApiServiceBackend::GetUserProfile(std::string_view escapedUserId) const
{
    return Url([&](const ApiService& api) { return api.GetUserProfile(escapedUserId); });
}

std::string ApiServiceBackend::GetUserMissionData(std::string_view escapedUserId, int64_t taskId) const
{
    return Url([&](const ApiService& api) { return api.GetUserMissionData(escapedUserId, taskId); });
}

std::string ApiServiceBackend::PostMissionData(std::string_view escapedUserId, int64_t taskId) const
{
    return Url([&](const ApiService& api) { return api.PostMissionData(escapedUserId, taskId); });
}

// Both ids are int64_t, so swapping task and mission would compile and give the URL of another
// record.
std::string ApiServiceBackend::PutMissionData(std::string_view escapedUserId, int64_t taskId,
                                              int64_t missionId) const
{
    return Url([&](const ApiService& api) { return api.PutMissionData(escapedUserId, taskId, missionId); });
}

std::string ApiServiceBackend::PostMessage(std::string_view escapedUserId, int64_t missionDataId) const
{
    return Url([&](const ApiService& api) { return api.PostMessage(escapedUserId, missionDataId); });
}

std::string ApiServiceBackend::PostVirtualCoach(std::string_view escapedUserId, int64_t taskId) const
{
    return Url([&](const ApiService& api) { return api.PostVirtualCoach(escapedUserId, taskId); });
}

std::string ApiServiceBackend::PutVirtualCoach(std::string_view escapedUserId, int64_t dataId) const
{
    return Url([&](const ApiService& api) { return api.PutVirtualCoach(escapedUserId, dataId); });
}

// Task and mission ids are text here, not integers as in the mission data methods. The client
// escapes them, so they are passed raw beside an escaped user id.
std::string ApiServiceBackend::GetSurveysV3(std::string_view escapedUserId, std::string_view taskId,
                                            std::string_view missionId) const
{
    return Url([&](const ApiService& api) { return api.GetSurveysV3(escapedUserId, taskId, missionId); });
}

std::string ApiServiceBackend::GetSurveysV4(std::string_view escapedUserId, std::string_view taskId,
                                            std::string_view missionId) const
{
    return Url([&](const ApiService& api) { return api.GetSurveysV4(escapedUserId, taskId, missionId); });
}

// Reads a setting instead of calling a URL builder. The lambda returns a copy, so the string does
// not depend on the client's lifetime.
std::string ApiServiceBackend::NotesHostedPageUrl() const
{
    return Url([&](const ApiService& api) { return api.NotesPage().hostedPageUrl; });
}

// Chooses between two configured package URLs by looking for the alternative host's domain word in
// the content base. The base itself never becomes part of the result.
std::string ApiServiceBackend::NotesPackageUrl(std::string_view baseAssetUrl) const
{
    return Url([&](const ApiService& api) {
        const auto& settings = api.NotesPage();
        // The test for an empty word is needed because find gives 0 for an empty string in every
        // base, which would select the alternative package whenever no word is configured.
        const bool alternative = !settings.alternativeDomainWord.empty() &&
                                 baseAssetUrl.find(settings.alternativeDomainWord) != std::string_view::npos;
        // With the word "alt", a base that contains "alt" gives alternativePackageUrl; one that
        // has only "ALT" gives packageUrl, as the search is case-sensitive. Either setting may be
        // empty, and is then returned as such.
        return alternative ? settings.alternativePackageUrl : settings.packageUrl;
    });
}
