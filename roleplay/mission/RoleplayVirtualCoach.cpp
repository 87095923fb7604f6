/*
 * Starts a conversation on whichever comes first, the loaded profile or a timer, and sends its
 * results at the end. Both paths meet in RunStart, which lets the first one through and ignores
 * the other. A profile that arrives after the start is still merged, and the flag set at that
 * point decides whether completion sends the profile back.
 */
#include "roleplay/mission/RoleplayVirtualCoach.h"

#include "engine/Debug.h"
#include "engine/Ref.h"
#include "model/records/TaskItemModel.h"

namespace roleplay {

using engine::rx::Observable;

void RoleplayVirtualCoach::DoInitializeTask(std::shared_ptr<TaskItemModel> taskData, Callback callback,
                                            FailureCallback)
{
    InitializeBase(std::move(taskData));
    _start = std::move(callback);
    _started = false;
    _profileLoaded = false;
    // A timer left from an earlier task would otherwise fire into this start.
    _timer.Dispose();

    engine::Ref<RoleplayVirtualCoach> self{this};
    auto profileRequest = GetUserProfileData();
    PlayIndicator();
    _timer = engine::rx::Timer(kStartTimeoutSeconds).Subscribe([self](int64_t) {
        if (self)
            self->RunStart();
    });
    _timer.AddTo(this);
    profileRequest
        .Subscribe(
            [self](const std::string& answer) {
                if (!self)
                    return;
                MissionDictionary loaded;
                if (!ConvertFromJsonToDictionary(answer, loaded)) {
                    engine::Debug::LogError(
                        "The mission profile could not be read: the answer is not a JSON object");
                    self->StopIndicator();
                    return;
                }
                // What the conversation wrote before the answer came wins over the stored profile.
                self->_data.Profile().MergeOver(loaded);
                // Set before the start runs, so the callback already finds the profile merged and
                // marked as loaded.
                self->_profileLoaded = true;
                self->RunStart();
                self->StopIndicator();
            },
            [self](std::exception_ptr error) {
                if (!self)
                    return;
                // No start from here: the timer, if it has not fired yet, still begins the
                // conversation.
                engine::Debug::LogError("The mission profile could not be loaded: " + DescribeFailure(error));
                self->StopIndicator();
            })
        .AddTo(this);
}

void RoleplayVirtualCoach::RunStart()
{
    if (_started)
        return;
    // Set before the callback runs, so a call back into RunStart from there does nothing.
    _started = true;
    _timer.Dispose();
    if (auto start = std::move(_start))
        start();
}

Observable<std::vector<std::string>> RoleplayVirtualCoach::DoCompleteTask()
{
    LogCompletion();
    auto headers = RequestHeaders(false);
    const int64_t taskId = _data.Task() ? _data.Task()->TaskId : 0;
    // An empty answer holds the first place, so the record's answer is second in either case.
    Observable<std::string> profileUpdate = Observable<std::string>::Return(std::string());
    if (_profileLoaded)
        profileUpdate = Missions()->PutProfile(_userId, _data.Profile().ToJson(), headers);
    else
        engine::Debug::LogWarning("The mission profile never loaded; it is not sent back");
    auto record = Missions()->PostVirtualCoach(_userId, taskId, _data.Mission().ToJson(), headers);
    PlayCompletionIndicator();
    return engine::rx::WhenAll(std::vector<Observable<std::string>>{profileUpdate, record});
}

} // namespace roleplay
