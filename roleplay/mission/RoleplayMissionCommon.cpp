/*
 * Runs a mission conversation's exchange with the backend: it requests the start data, fills the
 * profile and mission dictionaries from the answers, and sends them back at the end as the task
 * requires. Two flags taken from the task's tag at the start decide which requests are made, how
 * the answers are read and whether the profile is created or updated, so initialization has to
 * come before completion. Answers are matched to dictionaries by position alone, which ties the
 * order of the requests to the reader.
 */
#include "roleplay/mission/RoleplayMissionCommon.h"

#include "engine/Debug.h"
#include "engine/Ref.h"
#include "model/records/TaskItemModel.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace roleplay {

using engine::rx::Observable;

void RoleplayMissionCommon::DoInitializeTask(std::shared_ptr<TaskItemModel> taskData, Callback callback,
                                             FailureCallback failed)
{
    InitializeBase(taskData);
    const std::string tag = taskData ? taskData->Tag : std::string();
    const int64_t taskId = taskData ? taskData->TaskId : 0;
    // A tag cannot set both flags, since "TASK_0" does not end in "1"; at least one request is
    // therefore always made.
    _isTask0 = tag == "TASK_0";
    _isTask1 = !tag.empty() && tag.back() == '1';
    std::vector<Observable<std::string>> requests;
    if (!_isTask0)
        requests.push_back(GetUserProfileData());
    if (!_isTask1)
        requests.push_back(GetMissionDataByTaskId(taskId));
    PlayIndicator();

    engine::Ref<RoleplayMissionCommon> self{this};
    // Shared by a failed request and by an unreadable answer, so both stop the indicator and reach
    // the caller the same way. The reference is checked first because the controller may be gone
    // by then.
    auto fail = [self, failed](std::exception_ptr error) {
        if (!self)
            return;
        engine::Debug::LogError("The mission data could not be loaded: " + DescribeFailure(error));
        self->StopIndicator();
        if (failed)
            failed(error);
    };
    engine::rx::WhenAll(std::move(requests))
        .Subscribe(
            [self, callback, fail](const std::vector<std::string>& answers) {
                if (!self)
                    return;
                if (!self->ReadStartAnswers(answers)) {
                    fail(std::make_exception_ptr(std::runtime_error("An answer is not a JSON object")));
                    return;
                }
                if (callback)
                    callback();
                self->StopIndicator();
            },
            fail)
        .AddTo(this);
}

// Both texts go into local dictionaries first, so an unreadable answer leaves the stored data as
// it was. With a single answer the other dictionary is stored empty.
bool RoleplayMissionCommon::ReadStartAnswers(std::vector<std::string> answers)
{
    MissionDictionary profile;
    MissionDictionary mission;
    bool read = true;
    if (answers.size() == 1) {
        if (_isTask0)
            read = ConvertFromJsonToDictionary(answers[0], mission);
        else
            read = ConvertFromJsonToDictionary(answers[0], profile);
    } else if (answers.size() == 2) {
        // Taken out before the conversion, so the loaded "committed" is not posted back with the
        // mission data at completion.
        answers[1] = RemoveProperty("committed", answers[1]);
        read = ConvertFromJsonToDictionary(answers[0], profile) &&
               ConvertFromJsonToDictionary(answers[1], mission);
    }
    if (!read)
        return false;
    _data.Profile() = std::move(profile);
    _data.Mission() = std::move(mission);
    return true;
}

void RoleplayMissionCommon::DoCollectSharedMessage(std::string sharedMessage)
{
    _data.CollectSharedMessage(std::move(sharedMessage));
}

// Yields one answer for the introductory task, otherwise the profile's and then the mission
// data's.
Observable<std::vector<std::string>> RoleplayMissionCommon::DoCompleteTask()
{
    LogCompletion();
    auto headers = RequestHeaders(true);
    const std::string profile = _data.Profile().ToJson();
    const int64_t taskId = _data.Task() ? _data.Task()->TaskId : 0;
    std::vector<Observable<std::string>> requests;
    if (_isTask0) {
        requests.push_back(Missions()->PostProfile(_userId, profile, headers));
    } else {
        requests.push_back(Missions()->PutProfile(_userId, profile, headers));
        requests.push_back(Missions()->PostMissionData(_userId, taskId, _data.Mission().ToJson(), headers));
    }
    PlayCompletionIndicator();
    return engine::rx::WhenAll(std::move(requests));
}

void RoleplayMissionCommon::PostSharedMessagesToBackend(int64_t missionId, Callback callback, Callback failed)
{
    Missions()
        ->PostMessages(_userId, missionId, _data.SharedMessagesJson())
        .Subscribe(
            [callback](const std::string& answer) {
                if (callback)
                    callback();
                engine::Debug::Log("Send sms response: " + answer);
            },
            [failed](std::exception_ptr error) {
                engine::Debug::LogError("E892323847: Send sms error: " + DescribeFailure(error));
                if (failed)
                    failed();
            })
        .AddTo(this);
}

Observable<std::string> RoleplayMissionCommon::GetMissionDataByTaskId(int64_t taskId) const
{
    return Missions()->GetMissionData(_userId, taskId);
}

std::string RoleplayMissionCommon::RemoveProperty(std::string_view property, std::string_view json)
{
    // Text that does not parse is handed back as it is, so the conversion that follows is what
    // reports it.
    auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!parsed.is_object() || !parsed.contains(property))
        return std::string(json);
    parsed.erase(std::string(property));
    return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace roleplay
