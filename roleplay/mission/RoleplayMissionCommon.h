#pragma once

#include "roleplay/mission/IRoleplayMission.h"

namespace roleplay {

// The mission controller of every mission conversation but the virtual coach's. What it loads
// and sends depends on the task's tag:
//   "TASK_0" (the introductory task): loads the mission data; creates the profile (POST).
//   ending in "1" (a mission's first task): loads the profile; updates it (PUT) and stores the
//     mission data.
//   any other: loads the profile and the mission data (without its "committed"); sends as above.
// The completion carries the last built link as "surveyUrl"; collected messages are posted for
// the stored mission data afterwards.
class RoleplayMissionCommon : public IRoleplayMission {
public:
    void DoInitializeTask(std::shared_ptr<TaskItemModel> taskData, Callback callback,
                          FailureCallback failed = {}) override;
    void DoCollectSharedMessage(std::string sharedMessage) override;
    engine::rx::Observable<std::vector<std::string>> DoCompleteTask() override;
    void PostSharedMessagesToBackend(int64_t missionId, Callback callback, Callback failed = {}) override;

    engine::rx::Observable<std::string> GetMissionDataByTaskId(int64_t taskId) const;
    // The JSON object text without the member; other text comes back unchanged.
    static std::string RemoveProperty(std::string_view property, std::string_view json);

    bool IsTask0() const { return _isTask0; }
    bool IsTask1() const { return _isTask1; }

private:
    // Reads the start answers into the dictionaries; false when one is no JSON object.
    bool ReadStartAnswers(std::vector<std::string> answers);

    bool _isTask0{false};
    bool _isTask1{false};
};

} // namespace roleplay
