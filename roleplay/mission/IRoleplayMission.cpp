/*
 * Holds what the mission controllers have in common: the trainee's id, the model that requests go
 * through, the data store the conversation reads and writes, and the loading overlay.
 * InitializeBase sets the id and starts a new store, and the data, header and completion methods
 * then work on these. Loading and sending are left to the subclasses, and the two message methods
 * here are empty defaults.
 */
#include "roleplay/mission/IRoleplayMission.h"

#include "engine/Debug.h"
#include "foundation/web/WebError.h"
#include "model/CoreGameModel.h"
#include "model/records/TaskItemModel.h"
#include "platform/culture/Uuid.h"
#include "services/session/PersistentService.h"

namespace roleplay {

void IRoleplayMission::SetMissionData(std::shared_ptr<const model::MissionDataModel> missions)
{
    _missions = std::move(missions);
}

std::shared_ptr<const model::MissionDataModel> IRoleplayMission::Missions() const
{
    return _missions ? _missions : PersistentService::CurrentMissionData();
}

engine::rx::Observable<std::string> IRoleplayMission::GetUserProfileData() const
{
    return Missions()->GetProfile(_userId);
}

void IRoleplayMission::InitializeBase(std::shared_ptr<TaskItemModel> taskData)
{
    // Cleared first so that a controller used for a second task cannot keep the former trainee's
    // id. Without a profile the id stays empty and the set-up still goes on.
    _userId.clear();
    auto* session = PersistentService::Instance();
    const auto& core = session ? session->GetCoreGameModel() : nullptr;
    if (core && core->GetUserProfile())
        _userId = core->GetUserProfile()->EscapeUserId();
    else
        engine::Debug::LogError("Mission conversation without a signed-in trainee");
    // Replacing the whole store also drops the collected messages and the last built link.
    _data = MissionDataStore{std::move(taskData), platform::Uuid::NewV4()};
}

void IRoleplayMission::DoUpdateData(std::string_view keySubmit, std::string_view value)
{
    _data.Update(keySubmit, value, _isEditMode);
}

void IRoleplayMission::DoUpdateData(std::string_view keySubmit, const std::vector<std::string>& values)
{
    // Goes through the virtual text overload, so a subclass that overrides that one receives lists
    // as well.
    DoUpdateData(keySubmit, DoFormatLineByLine(values));
}

std::string IRoleplayMission::DoRetrieveData(std::string_view keySubmit)
{
    return _data.Retrieve(keySubmit);
}

void IRoleplayMission::DoCollectSharedMessage(std::string) {}

// The default runs neither callback, so a caller that waits for one needs a subclass that
// overrides this.
void IRoleplayMission::PostSharedMessagesToBackend(int64_t, Callback, Callback) {}

bool IRoleplayMission::ConvertFromJsonToDictionary(std::string_view json, MissionDictionary& dictionary)
{
    auto read = MissionDictionary::FromJson(json);
    if (!read)
        return false;
    dictionary = std::move(*read);
    return true;
}

model::MissionDataModel::Headers IRoleplayMission::RequestHeaders(bool withSurveyUrl) const
{
    auto headers = Missions()->JsonHeaders();
    if (withSurveyUrl) {
        if (auto survey = _data.SurveyUrlHeader())
            headers.emplace_back("surveyUrl", *survey);
        else if (!_data.SurveyUrl().empty())
            engine::Debug::LogWarning(
                "The built link is no single absolute URL; it is not sent as \"surveyUrl\"");
    }
    return headers;
}

void IRoleplayMission::LogCompletion() const
{
    const auto& task = _data.Task();
    engine::Debug::Log("Task Id" + (task ? std::to_string(task->TaskId) : std::string()));
    engine::Debug::Log("User Id" + _userId);
}

std::string IRoleplayMission::DescribeFailure(const std::exception_ptr& error)
{
    if (auto web = engine::rx::ErrorAs<WebError>(error)) {
        // Counts what follows the first line break of the detail: "Not Found\nabc" gives 3 bytes,
        // and a detail without a break gives 0.
        size_t body = 0;
        if (size_t newline = web->ErrorDetail.find('\n'); newline != std::string::npos)
            body = web->ErrorDetail.size() - newline - 1;
        return "status " + std::to_string(web->StatusCode) + ", " + std::to_string(body) + " bytes of answer";
    }
    // Rethrowing is the way to get at the exception's type; a null pointer skips it and ends as
    // "unknown failure".
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown failure";
}

void IRoleplayMission::PlayIndicator()
{
    if (auto* session = PersistentService::Instance()) {
        session->PlayFullScreenLoadingIndicator();
        _indicatorShown = true;
    }
}

void IRoleplayMission::StopIndicator()
{
    // Only an overlay started by PlayIndicator is stopped here, and only once, so the call in
    // OnDestroy cannot end one that another screen is showing.
    if (!_indicatorShown)
        return;
    _indicatorShown = false;
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

void IRoleplayMission::PlayCompletionIndicator()
{
    // Leaves _indicatorShown alone, so destroying the controller does not stop this overlay.
    if (auto* session = PersistentService::Instance())
        session->PlayFullScreenLoadingIndicator();
}

void IRoleplayMission::OnDestroy()
{
    // A load still running when the scene goes leaves no overlay behind.
    StopIndicator();
}

} // namespace roleplay
