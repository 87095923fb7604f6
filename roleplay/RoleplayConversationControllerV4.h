#pragma once

#include "engine/Ref.h"
#include "roleplay/ConversationControllerBase.h"

#include <memory>
#include <vector>

class RoleplayEntryPresenterV4;
struct TaskItemModel;

namespace dialogue {
struct DialogueEntry;
}
namespace roleplay {
class IRoleplayMission;
}
namespace model {
class MissionDataModel;
}

// Connects the opened task's conversation project to the mission scene's dialogue runtime, adds
// the mission controller that fits the task (the virtual coach for a tag holding "VC") and starts
// the first conversation once: when the task's data has been read and the briefing, if the scene
// shows one, has ended. A failed data load offers the connection popup's retry.
class RoleplayConversationControllerV4 : public ConversationControllerBase {
public:
    // Before the dialogue screen, which reads the message template from the loaded conversations.
    static constexpr int kExecutionOrder = -10;

    // The scene has a briefing, whose end (OnContextMenuEnd) the start waits for.
    bool _hasBriefing{false};

    const std::vector<dialogue::DialogueEntry*>& CustomerReponseNodes() const
    {
        return _customerReponseNodes;
    }
    bool HasStarted() const { return _started; }
    roleplay::IRoleplayMission* MissionController() const;
    // What the scene builder hands over: the model the mission controller sends through and the
    // task the card opened on it (read there once). Without them the session's serve.
    void SetMissionData(std::shared_ptr<const model::MissionDataModel> missions)
    {
        _missions = std::move(missions);
    }
    void SetTask(std::shared_ptr<TaskItemModel> task) { _task = std::move(task); }

    dialogue::Database* LoadChatmapperXml();
    void ConfigureRoleplayMissionController();
    void StartConversation(int interactionIndex) override;
    // The briefing's end.
    void OnContextMenuEnd();

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void Start() override;
    dialogue::DialogueScreenBase* DialogueScreen() const override;

private:
    void InitializeTask();
    void OnMissionReady();
    void OnMissionFailed();
    void StartWhenReady();

    RoleplayEntryPresenterV4* _roleplayController{nullptr};
    std::vector<dialogue::DialogueEntry*> _customerReponseNodes;
    engine::Ref<roleplay::IRoleplayMission> _missionController;
    std::shared_ptr<const model::MissionDataModel> _missions;
    std::shared_ptr<TaskItemModel> _task;
    bool _ready{false};
    bool _briefingEnded{false};
    bool _started{false};
};
