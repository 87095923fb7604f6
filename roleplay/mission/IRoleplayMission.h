#pragma once

#include "engine/Component.h"
#include "engine/rx/Rx.h"
#include "model/missions/MissionDataModel.h"
#include "roleplay/mission/MissionDataStore.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TaskItemModel;

namespace roleplay {

// The mission controller behind a mission conversation: it loads the trainee's profile data and
// the task's mission data, lets the conversation write and read them through data keys
// ("missionData.invitee_name"), collects the messages to send and sends it all back at the end.
// The data rules are MissionDataStore's, the same for every controller; the controllers differ
// in what they load and send.
class IRoleplayMission : public engine::Component {
public:
    using Callback = std::function<void()>;
    // A start load that failed, with its error; the conversation must not start.
    using FailureCallback = std::function<void(std::exception_ptr)>;

    // Takes the task and loads its data; `callback` runs once the conversation may start, and
    // never after `failed` ran.
    virtual void DoInitializeTask(std::shared_ptr<TaskItemModel> taskData, Callback callback,
                                  FailureCallback failed = {}) = 0;
    virtual void DoUpdateData(std::string_view keySubmit, std::string_view value);
    // The values as one text, one per line.
    virtual void DoUpdateData(std::string_view keySubmit, const std::vector<std::string>& values);
    virtual std::string DoRetrieveData(std::string_view keySubmit);
    virtual void DoCollectSharedMessage(std::string messageContent);
    // Sends the data; yields one answer text per request, in request order.
    virtual engine::rx::Observable<std::vector<std::string>> DoCompleteTask() = 0;
    // Posts the collected messages for the stored mission data; `callback` runs on success,
    // `failed` after a failure was logged.
    virtual void PostSharedMessagesToBackend(int64_t missionId, Callback callback, Callback failed = {});

    const std::vector<SharedMessage>& ShareMessages() const { return _data.SharedMessages(); }
    void SetEditMode(bool isEditMode) { _isEditMode = isEditMode; }
    bool IsEditMode() const { return _isEditMode; }
    static std::string DoFormatLineByLine(const std::vector<std::string>& phrases)
    {
        return MissionDataStore::FormatLineByLine(phrases);
    }

    // The mission requests go through this model; the conversation controller hands it over
    // before the task.
    void SetMissionData(std::shared_ptr<const model::MissionDataModel> missions);

    // The profile load, as an observable of the answer text.
    engine::rx::Observable<std::string> GetUserProfileData() const;

    const MissionDataStore& Data() const { return _data; }
    const std::string& UserId() const { return _userId; }

    // Replaces the dictionary by the flat JSON object of `json` ("{}" when empty); false, with
    // the dictionary unchanged, for text that is not one.
    static bool ConvertFromJsonToDictionary(std::string_view json, MissionDictionary& dictionary);
    static std::string GetTheLastInvitee(std::string_view inviteeNames)
    {
        return MissionDataStore::LastInvitee(inviteeNames);
    }

protected:
    // The model handed over, else the session's.
    std::shared_ptr<const model::MissionDataModel> Missions() const;
    // The part both controllers run first: new dictionaries, the trainee's escaped id, the task
    // and a new GUID for survey links.
    void InitializeBase(std::shared_ptr<TaskItemModel> taskData);
    // "Authorization" and "Content-Type", and "surveyUrl" when asked for and a link was built
    // that can travel in a header.
    model::MissionDataModel::Headers RequestHeaders(bool withSurveyUrl) const;
    // The "Task Id" and "User Id" lines of a completion, for debug builds.
    void LogCompletion() const;
    // An error line for a failed request: the status and the size of the answer, never its text.
    static std::string DescribeFailure(const std::exception_ptr& error);

    // The start load's full-screen indicator, stopped at the latest when the controller goes.
    void PlayIndicator();
    void StopIndicator();
    // The completion's, which the dialogue screen stops when the answers are in.
    static void PlayCompletionIndicator();
    void OnDestroy() override;

    MissionDataStore _data;
    std::string _userId;
    bool _isEditMode{false};

private:
    std::shared_ptr<const model::MissionDataModel> _missions;
    bool _indicatorShown{false};
};

} // namespace roleplay
