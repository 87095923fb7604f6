#pragma once

#include "roleplay/mission/IRoleplayMission.h"

namespace roleplay {

// The mission controller of a conversation with the virtual coach (a task tag containing "VC").
// It loads the profile only, and the conversation starts at its answer or after half a second,
// whichever comes first; a later answer is merged under what the conversation wrote already.
// At the end it updates the profile (only when it was loaded, so a failed load cannot overwrite
// the trainee's stored profile) and stores the conversation's data as a virtual-coach record. It
// collects and posts no messages.
class RoleplayVirtualCoach : public IRoleplayMission {
public:
    static constexpr double kStartTimeoutSeconds = 0.5;

    // `failed` is never called: the conversation starts with an empty profile instead.
    void DoInitializeTask(std::shared_ptr<TaskItemModel> taskData, Callback callback,
                          FailureCallback failed = {}) override;
    // Yields two texts, the profile update's answer ("" when no update was sent) and the
    // virtual-coach record's.
    engine::rx::Observable<std::vector<std::string>> DoCompleteTask() override;

    bool IsProfileLoaded() const { return _profileLoaded; }

private:
    void RunStart();

    Callback _start;
    bool _started{false};
    bool _profileLoaded{false};
    engine::rx::Subscription _timer;
};

} // namespace roleplay
