#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/content/AssetProtocol.h"
#include "model/content/MediaPlaceholders.h"
#include "model/download/ResumeableDownloader.h"
#include "model/ports/Backend.h"
#include "model/ports/TasksSession.h"
#include "model/records/TaskItemModel.h"
#include "model/tasks/TaskMissionGroup.h"
#include "platform/Status.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The trainee's tasks, grouped by mission, with a file cache ("tasks.zarvo" beside "tasks/"), the tasks
// archive ("tasks.zip", password-protected, fetched resumably) and a backend refresh of task ids
// and completion. Main loop only. Hold it in a shared_ptr: network answers reach the model only
// while it lives, through a weak handle.
class TasksModel {
public:
    using Callback = std::function<void()>;
    using Tasks_t = std::vector<std::shared_ptr<TaskItemModel>>;
    using Missions_t = std::vector<TaskMissionGroup>;

    static constexpr const char* kArchiveName = "tasks.zip";
    static constexpr const char* kTasksJson = "tasks.json";
    static constexpr const char* kCacheFile = "tasks.zarvo";

    // For the cache reader only: no paths, no downloader.
    TasksModel() = default;
    TasksModel(const std::string& dataPath, std::weak_ptr<model::TasksSession> session,
               std::shared_ptr<const model::Backend> backend,
               std::shared_ptr<model::MediaPlaceholders> media);

    const Tasks_t& Tasks() const { return _tasks; }
    void SetTasks(Tasks_t tasks) { _tasks = std::move(tasks); }
    // Groups in order of first appearance; empty until the first parse.
    const Missions_t& Missions() const { return _missions; }
    void SetMissions(Missions_t missions) { _missions = std::move(missions); }
    // The tasks of one mission, or none.
    const Tasks_t* FindMission(const std::string& missionName) const;
    bool DownloadDone() const { return _downloadDone; }
    void SetDownloadDone(bool done) { _downloadDone = done; }

    const std::string& TasksFolderPath() const { return _tasksFolderPath; }
    const std::string& TasksFilePath() const { return _tasksFilePath; }
    model::ResumeableDownloader* Downloader() const { return _downloader.get(); }

    // Scheme put in front of scheme-relative media and archive URLs ("https:" unless configured).
    void SetAssetProtocol(std::string protocol);

    // Cache first (then a refresh of ids and completion), else a first download.
    void LoadOrDownloadData();
    bool HasCache() const;
    bool LoadFromCache();
    platform::Status SaveData() const;

    // The archive when the session has a content base URL, else the backend's task list.
    void DownloadTasksData(Callback callback = nullptr);
    void DownloadZipAndParseTasksData(const std::string& url);
    // Extracts into the tasks folder on a worker and deletes the archive; `done` gets whether it
    // did, on the main loop (false, the archive kept, when it cannot be opened or extracted).
    void DecompressZipAsset(const std::string& archivePath, std::function<void(bool)> done);
    // Reads "tasks.json" of the tasks folder and binds the media files of the folder.
    platform::Status ParseTasksData();

    engine::rx::Observable<std::string> GetTasks() const;
    // Parses the backend's task list and starts the downloads of media not fetched yet.
    engine::rx::Observable<std::vector<WebRequestHelper::Request>>
    ParseTasksResponse(const std::string& response);
    void DownloadAndParseTaskContentfulAssets(const std::vector<WebRequestHelper::Request>& requests);
    engine::rx::Observable<std::vector<WebRequestHelper::Request>>
    DownloadTaskAssets(const std::vector<std::string>& urls);
    platform::Status SaveAssetsDone();

    // Copies TaskId and Completed of the backend's tasks into the held tasks.
    void RefreshTaskData(Callback callback = nullptr);
    engine::rx::Observable<Tasks_t> RefreshCompleteStatus(const std::string& response);

    // Url of the first task with this tag; empty when none.
    std::string GetUrlByTag(const std::string& tag) const;

    // Groups the tasks by mission name; tasks without one belong to no group.
    static Missions_t GroupByMission(const Tasks_t& tasks);
    // The list of a tasks answer or "tasks.json"; an error for anything else.
    static platform::Status ParseTaskList(const std::string& text, Tasks_t& out);

    VOXLA_RECORD(TasksModel, VOXLA_FIELD_F(_tasksFolderPath, platform::json::NoJson),
                 VOXLA_FIELD_F(_tasksFilePath, platform::json::NoJson),
                 VOXLA_FIELD_F(_tasks, platform::json::NoJson),
                 VOXLA_FIELD_F(_missions, platform::json::NoJson),
                 VOXLA_FIELD_F(_downloadDone, platform::json::NoJson))

private:
    // The media records of the tasks with the URL each is fetched from, kind after kind, in
    // task order.
    static std::vector<std::pair<std::shared_ptr<ContentfulAsset>, std::string>>
    MediaRecords(const Tasks_t& tasks);
    void Install(Tasks_t tasks);
    void OnTasksAnswer(const std::string& answer, Callback callback, std::function<void()> retry);
    void ReportFailure(const std::string& what, std::exception_ptr error, std::function<void()> retry) const;
    std::shared_ptr<model::TasksSession> Session() const { return _session.lock(); }
    std::string MediaRequestUrl(const std::string& url) const;

    std::string _tasksFolderPath;
    std::string _tasksFilePath;
    std::string _dataPath;
    std::weak_ptr<model::TasksSession> _session;
    std::shared_ptr<model::ResumeableDownloader> _downloader;
    std::string _assetProtocol{model::kDefaultAssetProtocol};
    Tasks_t _tasks;
    Missions_t _missions;
    bool _downloadDone{false};
    std::shared_ptr<const model::Backend> _backend;
    // The session's media map; the cache reader has one of its own.
    std::shared_ptr<model::MediaPlaceholders> _media{std::make_shared<model::MediaPlaceholders>()};
    engine::WeakFactory<TasksModel> _weakFactory{this};
};
