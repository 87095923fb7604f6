/*
 * Builds the session's models so that they work over one data folder, one backend port and one
 * media map. The core model comes first, because the seven others take the backend and the media
 * from it. Folder, ports and content settings are only stored by their setters and are read while
 * models are being made, so they have to be set before a create call. The ports go in as weak
 * pointers, so the models do not keep the session's bridge alive.
 */
#include "services/session/SessionModels.h"

#include "model/CoreGameModel.h"
#include "model/actionlearning/ActionLearningModel.h"
#include "model/badges/BadgesModel.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/notes/NotesModel.h"
#include "model/performance/PerformanceModel.h"
#include "model/tasks/TasksModel.h"
#include "services/ApiServiceBackend.h"
#include "services/analytics/AnalyticsNotificationSubscriptions.h"
#include "services/session/SessionSupport.h"

SessionModels::SessionModels() = default;
SessionModels::~SessionModels() = default;

void SessionModels::SetContentSettings(std::string archivePassword, std::string assetProtocol)
{
    _archivePassword = std::move(archivePassword);
    _assetProtocol = std::move(assetProtocol);
}

void SessionModels::CreateAll()
{
    _core = std::make_shared<model::CoreGameModel>(
        _folder, std::weak_ptr<model::CoreGameSession>(_ports.core), std::make_shared<ApiServiceBackend>());
    _core->UserSetting().SetSubscriptions(std::make_shared<AnalyticsNotificationSubscriptions>());
    _core->SetAssetProtocol(_assetProtocol);
    _core->SetArchivePassword(_archivePassword);
    // Must come after the core model is replaced; otherwise the other models would be wired to the
    // old one's backend and media.
    CreateBeside();
}

void SessionModels::CreateBesideCore(std::shared_ptr<model::CoreGameModel> core)
{
    // A null argument keeps the core model already held. A given one is taken as it is: the asset
    // protocol and archive password are set only in CreateAll.
    if (core)
        _core = std::move(core);
    CreateBeside();
}

bool SessionModels::SyncUserData() const
{
    if (!session_support::NetworkReachable() || !_core)
        return false;
    _core->OnSyncData();
    // True means that the sync was started; its outcome is not looked at here.
    return true;
}

void SessionModels::CreateBeside()
{
    const std::string& folder = _folder;
    // The models share the core model's backend port and media map.
    std::shared_ptr<const model::Backend> backend =
        _core ? _core->BackendPort() : std::make_shared<ApiServiceBackend>();
    // With no core model held, the models still share one backend and one media map, made here for
    // them.
    auto media = _core ? _core->Media() : std::make_shared<model::MediaPlaceholders>();
    _performance = std::make_shared<model::PerformanceModel>(
        folder, std::weak_ptr<model::PerformanceSession>(_ports.performance), backend);
    _badges = std::make_shared<model::BadgesModel>(folder, std::weak_ptr<model::BadgesSession>(_ports.badges),
                                                   backend, media);
    _badges->SetAssetProtocol(_assetProtocol);
    _tasks = std::make_shared<TasksModel>(folder, std::weak_ptr<model::TasksSession>(_ports.tasks), backend,
                                          media);
    _tasks->SetAssetProtocol(_assetProtocol);
    _notes = std::make_shared<NotesModel>(folder, std::weak_ptr<model::NotesSession>(_ports.notes), backend);
    _actionLearning = std::make_shared<ActionLearningModel>(folder, backend, media);
    _actionLearning->SetAssetProtocol(_assetProtocol);
    _askVoxla = std::make_shared<AskVoxlaModel>(folder, backend);
    _missionData = std::make_shared<model::MissionDataModel>(backend);
}
