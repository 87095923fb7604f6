/*
 * Brings the mission scene up in a fixed order: model, task and screen first, then the
 * conversation project, then the mission controller, whose answer may come at once or later. That
 * answer and the briefing's end each set a flag and call StartWhenReady, so they may arrive in
 * either order. Callbacks reach the controller through a held reference that they test before use.
 */
#include "roleplay/RoleplayConversationControllerV4.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/TaskItemModel.h"
#include "platform/dialogue/Importer.h"
#include "roleplay/RoleplayEntryPresenterV4.h"
#include "roleplay/mission/RoleplayMissionCommon.h"
#include "roleplay/mission/RoleplayVirtualCoach.h"
#include "services/session/PersistentService.h"

void RoleplayConversationControllerV4::Awake()
{
    UnloadUnusedAssets();
}

dialogue::DialogueScreenBase* RoleplayConversationControllerV4::DialogueScreen() const
{
    return _roleplayController;
}

roleplay::IRoleplayMission* RoleplayConversationControllerV4::MissionController() const
{
    return _missionController.Get();
}

void RoleplayConversationControllerV4::Start()
{
    // What the scene builder handed over wins; the session is asked just for what is still unset.
    if (!_missions)
        _missions = PersistentService::CurrentMissionData();
    if (!_task)
        _task = _missions->OpenedTask();
    if (_dialogueUI)
        _roleplayController = _dialogueUI->GetComponent<RoleplayEntryPresenterV4>();
    if (auto* screen = _roleplayController) {
        // The character imports its face file and voice before its own start.
        screen->SetTask(_task);
        screen->GetRoleplayAnimationXml();
    }
    dialogue::Database* database = LoadChatmapperXml();
    ConfigureConversationController();
    // The list holds pointers into the database's own entries, so it is good only while those
    // entries stay where they are. The code must open the title: "CR_2" is listed, "X_CR" is not.
    _customerReponseNodes.clear();
    if (database)
        for (auto& conversation : database->conversations())
            for (auto& entry : conversation.dialogueEntries)
                if (entry.Title().starts_with("CR"))
                    _customerReponseNodes.push_back(&entry);
    // Comes last because the ready callback can lead straight to StartConversation, which needs
    // the database and the runtime set up.
    ConfigureRoleplayMissionController();
}

dialogue::Database* RoleplayConversationControllerV4::LoadChatmapperXml()
{
    // A project text set on the component wins over the task's file and needs no task.
    if (_xmlChatmapper) {
        _chatMapperProject = dialogue::Importer::ReadText(*_xmlChatmapper);
    } else if (PersistentService::Instance()) {
        if (!_task) {
            engine::Debug::LogError("The mission conversation has no current task", this);
            return nullptr;
        }
        engine::Debug::Log("Current task : " + std::to_string(_task->TaskId) + " " + _task->Tag);
        const std::string path = _task->XmlChatmapper()->filePath;
        engine::Debug::Log("---Chatmapper file path: " + path);
        // An empty path marks the playability and still goes on to UseProject, unlike a missing
        // task, which returns before it.
        if (!path.empty()) {
            _chatMapperProject = dialogue::Importer::ReadFile(path);
        } else {
            engine::Debug::LogError("Conversation project missing: task " + std::to_string(_task->TaskId) +
                                    " has no conversation file");
            _playability.Mark();
        }
    }
    // The runtime gets the database when the screen is made its UI.
    return UseProject(false);
}

void RoleplayConversationControllerV4::ConfigureRoleplayMissionController()
{
    // Without a task no data is requested, so _ready stays false and StartWhenReady does not get
    // past its test.
    if (!_task) {
        engine::Debug::LogError("The mission conversation has no current task", this);
        return;
    }
    // The code may stand anywhere in the tag, in capitals: "A_VC_1" gets the coach, "A_vc_1" the
    // common mission.
    if (_task->Tag.find("VC") != std::string::npos)
        _missionController = gameObject()->AddComponent<roleplay::RoleplayVirtualCoach>();
    else
        _missionController = gameObject()->AddComponent<roleplay::RoleplayMissionCommon>();
    _missionController->SetMissionData(_missions);
    // With a briefing the conversation waits for its end (raised at once when the task has no
    // screens), and always for the task's data.
    if (!_hasBriefing)
        _briefingEnded = true;
    // The screen knows the controller before the task is initialised, since the ready callback may
    // already start the conversation.
    if (auto* screen = _roleplayController)
        screen->SetMissionController(_missionController.Get());
    InitializeTask();
    if (auto* screen = _roleplayController)
        screen->SetTask(_task);
}

void RoleplayConversationControllerV4::InitializeTask()
{
    auto* controller = _missionController.Get();
    if (!controller)
        return;
    engine::Ref<RoleplayConversationControllerV4> self{this};
    controller->DoInitializeTask(
        _task,
        [self] {
            if (auto* c = self.Get())
                c->OnMissionReady();
        },
        [self](std::exception_ptr) {
            if (auto* c = self.Get())
                c->OnMissionFailed();
        });
}

void RoleplayConversationControllerV4::OnMissionReady()
{
    _ready = true;
    StartWhenReady();
}

void RoleplayConversationControllerV4::OnMissionFailed()
{
    // The connection popup offers the start requests again; the pause popup still leaves.
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    engine::Ref<RoleplayConversationControllerV4> self{this};
    // The retry runs the whole request again, and a second failure comes back here and raises the
    // event again.
    session->OnConnectionErrorEvent.Raise([self] {
        if (auto* c = self.Get())
            c->InitializeTask();
    });
}

void RoleplayConversationControllerV4::OnContextMenuEnd()
{
    _briefingEnded = true;
    StartWhenReady();
}

void RoleplayConversationControllerV4::StartWhenReady()
{
    // If the data comes first, _briefingEnded is still false and this returns; the briefing's end
    // then passes. A repeated signal stops at _started.
    if (_started || !_ready || !_briefingEnded)
        return;
    // Set before the start, so a signal raised during it cannot start the conversation twice.
    _started = true;
    StartConversation(0);
}

void RoleplayConversationControllerV4::StartConversation(int interactionIndex)
{
    engine::Debug::Log("------Start Conversation---------");
    ConversationControllerBase::StartConversation(interactionIndex);
}
