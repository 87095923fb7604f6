#pragma once

#include <memory>
#include <string>

class TasksModel;
class NotesModel;
class ActionLearningModel;
class AskVoxlaModel;

namespace model {
class CoreGameModel;
class PerformanceModel;
class BadgesModel;
class MissionDataModel;
class CoreGameSession;
class BadgesSession;
class PerformanceSession;
class TasksSession;
class NotesSession;
} // namespace model

// The signed-in trainee's eight data models and the settings they are made with: the data folder,
// the content-archive password (never logged) and the scheme put in front of scheme-relative
// media URLs. The models hold the session through its ports and share the core model's backend
// port and media map.
class SessionModels {
public:
    SessionModels();
    ~SessionModels();
    SessionModels(const SessionModels&) = delete;
    SessionModels& operator=(const SessionModels&) = delete;

    // What the models hold of the session: one bridge that goes quiet once the session is gone,
    // seen through each model's port.
    struct Ports {
        std::shared_ptr<model::CoreGameSession> core;
        std::shared_ptr<model::BadgesSession> badges;
        std::shared_ptr<model::PerformanceSession> performance;
        std::shared_ptr<model::TasksSession> tasks;
        std::shared_ptr<model::NotesSession> notes;
    };
    void SetPorts(Ports ports) { _ports = std::move(ports); }
    void SetFolder(std::string folder) { _folder = std::move(folder); }
    const std::string& Folder() const { return _folder; }
    void SetContentSettings(std::string archivePassword, std::string assetProtocol);
    const std::string& ArchivePassword() const { return _archivePassword; }
    const std::string& AssetProtocol() const { return _assetProtocol; }

    // Eight new, empty models over the folder, replacing the ones held.
    void CreateAll();
    // The given core model (when any) becomes the held one; the seven others are made anew.
    void CreateBesideCore(std::shared_ptr<model::CoreGameModel> core);
    // Sends what the core model holds unsent, when the network is up; false when it is not (or
    // there is no core model).
    bool SyncUserData() const;

    const std::shared_ptr<model::CoreGameModel>& Core() const { return _core; }
    const std::shared_ptr<model::PerformanceModel>& Performance() const { return _performance; }
    const std::shared_ptr<model::BadgesModel>& Badges() const { return _badges; }
    const std::shared_ptr<TasksModel>& Tasks() const { return _tasks; }
    const std::shared_ptr<NotesModel>& Notes() const { return _notes; }
    void SetNotes(std::shared_ptr<NotesModel> notes) { _notes = std::move(notes); }
    const std::shared_ptr<ActionLearningModel>& ActionLearning() const { return _actionLearning; }
    const std::shared_ptr<AskVoxlaModel>& AskVoxla() const { return _askVoxla; }
    void SetAskVoxla(std::shared_ptr<AskVoxlaModel> model) { _askVoxla = std::move(model); }
    // The mission requests of the conversations, the task pages and the notes pages, and the
    // task a card opened.
    const std::shared_ptr<model::MissionDataModel>& MissionData() const { return _missionData; }

private:
    void CreateBeside();

    Ports _ports;
    std::string _folder;
    std::string _archivePassword;
    std::string _assetProtocol{"https:"};
    std::shared_ptr<model::CoreGameModel> _core;
    std::shared_ptr<model::PerformanceModel> _performance;
    std::shared_ptr<model::BadgesModel> _badges;
    std::shared_ptr<TasksModel> _tasks;
    std::shared_ptr<NotesModel> _notes;
    std::shared_ptr<ActionLearningModel> _actionLearning;
    std::shared_ptr<AskVoxlaModel> _askVoxla;
    std::shared_ptr<model::MissionDataModel> _missionData;
};
