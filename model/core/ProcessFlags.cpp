/*
 * Sends a module's process flags and the profile flags to the backend. The two module requests
 * look up the held progress record and build the same JSON body from it, and their streams go back
 * to the caller. The profile requests carry their value in the URL and subscribe on the spot, so
 * the caller learns nothing of the outcome.
 */
#include "model/core/ProcessFlags.h"

#include "engine/Debug.h"
#include "model/RequestFailure.h"
#include "platform/json/JsonRecord.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace model {

using engine::Debug;
using engine::rx::Observable;

std::string ProcessFlags::ModuleProcessBody(const ModuleProgress& progress) const
{
    // The ordered object keeps the members in the order of insertion; a plain nlohmann object
    // would sort them by name.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["moduleId"] = progress.ModuleId;
    body["userId"] = _content.UserId();
    body["isModuleBriefShowed"] = progress.IsModuleBriefShowed;
    body["isModuleTrailerPlayed"] = progress.IsModuleTrailerPlayed;
    body["isModulePreSurveyShowed"] = progress.IsModulePreSurveyShowed;
    body["isModulePostSurveyShowed"] = progress.IsModulePostSurveyShowed;
    return platform::json::JsonRecord::Dump(body, 2);
}

Observable<std::string> ProcessFlags::PostModuleProcess(int64_t moduleId, bool playedTrailer)
{
    Debug::Log("PostModuleProcess: " + std::to_string(moduleId));
    auto* progress = _progress.FindModuleProgressById(moduleId);
    if (!progress)
        return Observable<std::string>::Throw(
            std::runtime_error("E90310502: No progress for module " + std::to_string(moduleId)));
    // Written into the held record before the body is built, so the request carries the new value.
    // It is set when the method is called, whatever the backend later answers, and false
    // overwrites an earlier true.
    progress->IsModuleTrailerPlayed = playedTrailer;
    return _backend->Post(_backend->PostModuleProcessUrl(),
                          WebRequestHelper::Utf8(ModuleProcessBody(*progress)), _backend->JsonHeaders());
}

// Sends the flags as they stand in the held record, so a caller must set them there first.
Observable<std::string> ProcessFlags::PutModuleProcess(int64_t moduleId)
{
    Debug::Log("PutModuleProcess: " + std::to_string(moduleId));
    auto* progress = _progress.FindModuleProgressById(moduleId);
    if (!progress)
        return Observable<std::string>::Throw(
            std::runtime_error("E90310502: No progress for module " + std::to_string(moduleId)));
    return _backend->Put(_backend->PutModuleProcessUrl(),
                         WebRequestHelper::Utf8(ModuleProcessBody(*progress)), _backend->JsonHeaders());
}

void ProcessFlags::PutUserFirstTimePlay(bool finished)
{
    PutUserProfileFlag(_backend->PutFirstTimePlayUrl(_content.UserId(), finished));
}

void ProcessFlags::PutUserTermsAndPolicy(bool accept)
{
    PutUserProfileFlag(_backend->PutTermsAndPolicyUrl(_content.EscapedUserId(), accept));
}

void ProcessFlags::PutUserProfileFlag(const std::string& url)
{
    _backend->Put(url, std::nullopt, _backend->JsonHeaders())
        .Subscribe(
            [url](const std::string& answer) {
                Debug::Log("Put user flag " + url + " success: \n " + answer);
            },
            [url](std::exception_ptr error) {
                Debug::LogError("Put user flag " + url + " fail: " + FailureText(error));
            });
}

} // namespace model
