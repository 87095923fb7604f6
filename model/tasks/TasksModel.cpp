/*
 * Gets the user's task list from the cache, from a content archive or from the backend, and binds
 * the tasks' media to local files or downloaded bytes. A usable cache is taken first and then just
 * refreshed; otherwise the archive is chosen when the session has a content base URL, and the
 * backend's list when it has none. Both download paths parse into a local list, hand it to
 * Install, which also updates the session's own model, and then save. Asynchronous steps hold weak
 * pointers to the model and check them before touching it. Failed list requests go through
 * ReportFailure, which passes the session a function that repeats the step.
 */
#include "model/tasks/TasksModel.h"

#include "engine/Debug.h"
#include "foundation/web/WebError.h"
#include "model/content/LocalMediaFiles.h"
#include "model/download/ArchiveUnpacking.h"
#include "platform/BackgroundTasks.h"
#include "platform/Device.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <map>

using engine::Debug;
using engine::rx::Observable;
using platform::Status;

namespace {

// The last path segment of a media URL, query and fragment left out.
std::string MediaFileName(const std::string& url)
{
    // For "//host/a/pic.png?w=100" the text is first cut to "//host/a/pic.png" and then to
    // "pic.png". Without "?" or "#" the search gives npos, and substr keeps the whole URL. The cut
    // comes first, since a query may itself contain a slash.
    return platform::Path::GetFileName(url.substr(0, url.find_first_of("?#")));
}

// Decides whether ParseTasksData expects an unpacked folder or a plain file. The test is
// case-sensitive, so "A.ZIP" counts as a plain file.
bool IsZipName(const std::string& fileName)
{
    return platform::Path::GetExtension(fileName).find("zip") != std::string::npos;
}

// Turns a failure into one log line: a WebError with status 404 and text "Not Found" gives "status
// 404 Not Found", another standard exception gives its what().
std::string FailureText(std::exception_ptr error)
{
    // The failure's detail carries the answer body: only the status and the facility's text go
    // to the log.
    if (auto web = engine::rx::ErrorAs<WebError>(error))
        return "status " + std::to_string(web->StatusCode) + " " + web->ErrorText;
    // An exception_ptr can't be inspected directly; rethrowing it is the way to reach the text,
    // and the last handler keeps foreign types from escaping.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace

TasksModel::TasksModel(const std::string& dataPath, std::weak_ptr<model::TasksSession> session,
                       std::shared_ptr<const model::Backend> backend,
                       std::shared_ptr<model::MediaPlaceholders> media)
    : _dataPath{dataPath}, _session{std::move(session)}, _backend{std::move(backend)}, _media{
                                                                                           std::move(media)}
{
    // The downloader gets the session as its error route, but weakly, so it does not keep the
    // session alive. If the session is already gone here, the route is empty.
    _downloader = std::make_shared<model::ResumeableDownloader>(
        "tasks", std::weak_ptr<model::DownloadErrorRoute>(_session.lock()));
    // A path that already has a value is kept; the default is filled in just for an empty one. The
    // folder ends in a slash because file names are appended to it directly, as with kTasksJson.
    if (_tasksFolderPath.empty())
        _tasksFolderPath = dataPath + "/tasks/";
    // The cache lies beside the folder the archive replaces, never inside it: an archive cannot
    // plant or remove it.
    if (_tasksFilePath.empty())
        _tasksFilePath = dataPath + "/" + kCacheFile;
}

void TasksModel::SetAssetProtocol(std::string protocol)
{
    // The protocol is kept here for MediaRequestUrl as well as passed on, so both ways of
    // downloading complete scheme-relative URLs alike.
    _assetProtocol = std::move(protocol);
    if (_downloader)
        _downloader->SetAssetProtocol(_assetProtocol);
}

// The result points into _missions and must not be kept across a call that replaces the list, such
// as Install or LoadFromCache. Null means no group has this exact name.
const TasksModel::Tasks_t* TasksModel::FindMission(const std::string& missionName) const
{
    for (auto& group : _missions)
        if (group.MissionName == missionName)
            return &group.Tasks;
    return nullptr;
}

void TasksModel::LoadOrDownloadData()
{
    // Cached tasks are usable at once, and the refresh then brings their ids and completion up to
    // date. A cache that exists but can't be read falls through to the download.
    if (HasCache() && LoadFromCache())
        RefreshTaskData();
    else
        DownloadTasksData();
}

// The folder is required along with the file, because the tasks' media are stored there: a list
// without its folder counts as no cache and leads to a new download.
bool TasksModel::HasCache() const
{
    return !_tasksFolderPath.empty() && !_tasksFilePath.empty() &&
           platform::Directory::Exists(_tasksFolderPath) &&
           platform::ObjectGraphSerializer::Exists(_tasksFilePath);
}

bool TasksModel::LoadFromCache()
{
    if (!HasCache())
        return false;
    // Reading goes into a separate model, so a file that fails halfway leaves this one's lists
    // untouched.
    TasksModel cached;
    if (!platform::ObjectGraphSerializer::ReadInto(_tasksFilePath, cached)) {
        // A damaged or foreign file is no cache: drop it so the next start downloads cleanly. One
        // that cannot be removed is read and refused again, and the download's save replaces it.
        (void)platform::File::Delete(_tasksFilePath);
        return false;
    }
    // Just the two lists are taken over; session, backend, downloader and paths remain this
    // object's own.
    _tasks = std::move(cached._tasks);
    _missions = std::move(cached._missions);
    return true;
}

Status TasksModel::SaveData() const
{
    return platform::ObjectGraphSerializer::Keep(_tasksFilePath, *this,
                                                 "E90314001: The tasks cache could not be written: ");
}

void TasksModel::DownloadTasksData(Callback callback)
{
    auto session = Session();
    std::string base = session ? session->ContentBaseUrl() : std::string{};
    if (!base.empty()) {
        auto* device = platform::Device::Current();
        std::string language = device ? device->localization().CurrentLanguageCode() : std::string{};
        DownloadZipAndParseTasksData(base + "/" + language + "/" + kArchiveName);
        return;
    }
    // The answer can arrive after the model is gone, so the handlers hold a weak pointer. The
    // retry carries the callback along, so a repeated attempt can still report to the first
    // caller.
    auto weak = _weakFactory.GetWeakPtr();
    auto retry = [weak, callback] {
        if (auto* model = weak.Get())
            model->DownloadTasksData(callback);
    };
    GetTasks().Subscribe(
        [weak, callback, retry](const std::string& answer) {
            if (auto* model = weak.Get())
                model->OnTasksAnswer(answer, callback, retry);
        },
        [weak, retry](std::exception_ptr error) {
            if (auto* model = weak.Get())
                model->ReportFailure("tasks", error, retry);
        });
}

void TasksModel::OnTasksAnswer(const std::string& answer, Callback callback, std::function<void()> retry)
{
    auto weak = _weakFactory.GetWeakPtr();
    // ParseTasksResponse installs the list before any medium is fetched, so the tasks are already
    // visible while the handlers below wait for the media requests.
    ParseTasksResponse(answer).Subscribe(
        [weak, callback](const std::vector<WebRequestHelper::Request>& requests) {
            auto* model = weak.Get();
            if (!model) {
                // With the model gone, nobody downstream would release the finished requests, so
                // they are disposed of here. In the normal case
                // DownloadAndParseTaskContentfulAssets does it.
                for (auto& request : requests)
                    request->Dispose();
                return;
            }
            // The media bytes are taken over and written before the callback runs, so the caller
            // finds the records filled.
            model->DownloadAndParseTaskContentfulAssets(requests);
            if (callback)
                callback();
            model->_downloadDone = true;
        },
        [weak, retry](std::exception_ptr error) {
            if (auto* model = weak.Get())
                model->ReportFailure("tasks", error, retry);
        });
}

void TasksModel::DownloadZipAndParseTasksData(const std::string& url)
{
    // A model may exist without a downloader; then there is nothing to start.
    if (!_downloader)
        return;
    auto weak = _weakFactory.GetWeakPtr();
    // The downloader gets two functions: one that starts the same URL again, and one that handles
    // the fetched archive and answers through done. The second chains unpacking and parsing, and
    // both must succeed for done(true).
    _downloader->DownloadThen(
        url, _dataPath,
        [weak, url] {
            if (auto* self = weak.Get())
                self->DownloadZipAndParseTasksData(url);
        },
        [weak](std::function<void(bool)> done) {
            auto* self = weak.Get();
            if (!self)
                return;
            // The model is looked up again in the inner function, as the unpacking runs on a
            // worker and the model can go in the meantime.
            self->DecompressZipAsset(self->_downloader->FilePath(), [weak, done](bool extracted) {
                auto* model = weak.Get();
                if (!model || !extracted) {
                    done(false);
                    return;
                }
                // A whole extraction is not enough: an archive whose task list is missing or can't
                // be parsed is reported to the downloader as failed too.
                if (auto status = model->ParseTasksData(); !status) {
                    Debug::LogError("E90314005: The tasks archive holds no usable task list: " +
                                    status.error());
                    done(false);
                    return;
                }
                done(true);
            });
        });
}

void TasksModel::DecompressZipAsset(const std::string& archivePath, std::function<void(bool)> done)
{
    using model::ArchiveUnpacking;
    // The folder is replaced only by a whole extraction; a failed one leaves it as it was.
    ArchiveUnpacking::Job job{archivePath,
                              Session() ? Session()->ContentArchivePassword() : std::string{},
                              _tasksFolderPath,
                              ArchiveUnpacking::Into::Replace,
                              "E90314003: The tasks archive could not be opened: ",
                              "E90314004: The tasks archive could not be extracted: ",
                              nullptr};
    // On a worker, as the extraction would hold a frame for tens of milliseconds: the job is a
    // copy, since this object may go meanwhile.
    auto weak = _weakFactory.GetWeakPtr();
    // The first function works on its job copy alone and never touches the model. The second
    // evaluates the outcome, and drops it if the model is gone.
    platform::BackgroundTasks::Current().Run<ArchiveUnpacking::Outcome>(
        [job = std::move(job)] { return ArchiveUnpacking::Run(job); },
        [weak, done = std::move(done)](ArchiveUnpacking::Outcome outcome) {
            if (!weak.Get())
                return;
            // Refused entries cause warnings but don't decide the result by themselves; done gets
            // outcome.ok. An archive that can't be removed afterwards is likewise just a warning.
            for (const auto& refused : outcome.refused)
                Debug::LogWarning("Tasks archive entry skipped: " + refused);
            if (!outcome.error.empty())
                Debug::LogError(outcome.error);
            if (!outcome.unremoved.empty())
                Debug::LogWarning("The extracted tasks archive cannot be removed: " + outcome.unremoved);
            done(outcome.ok);
        });
}

// Reads the task list from the unpacked folder, ties the media to the files beside it, and then
// publishes, refreshes and saves. An unreadable or malformed list returns before Install, so the
// tasks held so far stay in use.
Status TasksModel::ParseTasksData()
{
    std::string error;
    auto text = platform::File::ReadAllText(_tasksFolderPath + kTasksJson, &error);
    if (!text)
        return Status::Fail("cannot read " + std::string{kTasksJson} + ": " + error);
    Tasks_t tasks;
    if (auto status = ParseTaskList(*text, tasks); !status)
        return status;

    model::LocalMediaFiles files;
    // MediaRecords builds the records inside the tasks and returns the same shared objects, so a
    // path set here is what later readers of the task see.
    for (auto& [record, source] : MediaRecords(tasks)) {
        std::string fileName = MediaFileName(record->url);
        auto local = platform::Path::JoinComponent(_tasksFolderPath, fileName);
        // A name that can't be joined as a single path component is refused, which keeps the
        // medium inside the tasks folder. The other media go on.
        if (!local) {
            Debug::LogWarning("Refused media file name for " + record->url);
            continue;
        }
        // Cutting four characters drops ".zip": a path ending in "tasks/pack.zip" becomes one
        // ending in "tasks/pack". The folder's presence is not checked here.
        if (IsZipName(fileName)) {
            // Archives arrive already unpacked as a folder of the same name.
            record->filePath = local->substr(0, local->size() - 4);
            _media->Set(record->url, record);
        } else if (platform::File::Exists(*local)) {
            if (!files.Bind(*record, *local)) {
                Debug::LogWarning("Cannot read media file : " + fileName);
                continue;
            }
            // The record is registered under its URL after the file was bound. An unreadable or
            // missing file is skipped with a log line and doesn't fail the list.
            _media->Set(record->url, record);
        } else {
            Debug::Log("<color=red>Missing file : " + fileName + "</color>");
        }
    }
    // The lists must be in place first: the refresh looks up the installed tasks by content id,
    // and SaveData writes this object.
    Install(std::move(tasks));
    RefreshTaskData();
    // The tasks serve this run either way; a cache that cannot be written is logged, and the
    // next start downloads them again.
    (void)SaveData();
    return Status::Ok();
}

Observable<std::string> TasksModel::GetTasks() const
{
    auto session = Session();
    // The missing session or backend is delivered as a failed observable, so callers handle it in
    // the same error branch as a failed request.
    if (!session || !_backend)
        return Observable<std::string>::Throw(std::runtime_error("No session to ask for tasks"));
    return _backend->Get(_backend->GetUserTasks(session->UserId()));
}

Observable<std::vector<WebRequestHelper::Request>> TasksModel::ParseTasksResponse(const std::string& response)
{
    Debug::Log("Tasks response: " + std::to_string(response.size()) + " bytes");
    Tasks_t tasks;
    // Parsing into a local list means a bad answer leaves the installed tasks alone and reaches
    // the subscriber as an error.
    if (auto status = ParseTaskList(response, tasks); !status)
        return Observable<std::vector<WebRequestHelper::Request>>::Throw(
            std::runtime_error("E90314006: The tasks answer is not a task list: " + status.error()));
    Install(std::move(tasks));

    std::vector<std::string> urls;
    // Collects a URL once, and just when the media store has no record for it. Two tasks sharing
    // one audio archive therefore cause a single request, and empty URLs cause none.
    auto add = [&urls, this](const std::string& url) {
        if (!url.empty() && !_media->GetExisting(url) &&
            std::find(urls.begin(), urls.end(), url) == urls.end())
            urls.push_back(url);
    };
    for (auto& task : _tasks) {
        add(task->XmlChatmapperUrl);
        for (auto& screen : task->ContextScreens)
            if (screen)
                add(screen->ImageUrl);
        add(task->FlashCardArchiveUrl);
        add(task->XmlAnimationUrl);
        add(task->AudioArchiveUrl);
    }
    return DownloadTaskAssets(urls);
}

std::string TasksModel::MediaRequestUrl(const std::string& url) const
{
    // Media URLs arrive scheme-relative; a URL with another scheme than https is not fetched.
    if (url.starts_with("//"))
        return _assetProtocol + url;
    if (url.starts_with("https://"))
        return url;
    return {};
}

Observable<std::vector<WebRequestHelper::Request>>
TasksModel::DownloadTaskAssets(const std::vector<std::string>& urls)
{
    std::vector<Observable<WebRequestHelper::Request>> requests;
    for (auto& url : urls) {
        std::string full = MediaRequestUrl(url);
        // A refused URL costs just its own medium; the remaining ones are still requested.
        if (full.empty()) {
            Debug::LogWarning("Media URL refused: " + url);
            continue;
        }
        Debug::Log("Module assets : " + url);
        requests.push_back(WebRequestHelper::GetRequest(full));
    }
    // An empty list is still delivered as a value, so the subscriber in OnTasksAnswer goes on to
    // save the tasks and run its callback even when there is nothing to fetch.
    if (requests.empty())
        return Observable<std::vector<WebRequestHelper::Request>>::Return({});
    return engine::rx::WhenAll(std::move(requests));
}

void TasksModel::DownloadAndParseTaskContentfulAssets(const std::vector<WebRequestHelper::Request>& requests)
{
    // Gives the downloaded bytes to the media records, releases the requests and writes everything
    // to disk. A request stays available after a match, so two records with the same URL are both
    // filled from it.
    for (auto& [record, source] : MediaRecords(_tasks)) {
        // The request of exactly this medium's URL: a URL that merely contains another one
        // would take the other medium's bytes.
        std::string wanted = MediaRequestUrl(source);
        for (auto& request : requests) {
            if (request && request->url() == wanted) {
                record->SetData(*request);
                break;
            }
        }
    }
    // Disposal waits until all records have been served, since a request may be needed by more
    // than one of them.
    for (auto& request : requests)
        if (request)
            request->Dispose();
    // Each medium not written is logged and stays in memory for this run.
    (void)SaveAssetsDone();
}

// Writes the media and then the list. The folder comes first: on the backend path no archive has
// created it, and HasCache needs it at the next start.
Status TasksModel::SaveAssetsDone()
{
    if (auto status = platform::Directory::Create(_tasksFolderPath); !status) {
        Debug::LogError("E90314007: The tasks folder could not be created: " + status.error());
        return status;
    }
    // A failed write doesn't stop the rest. The status returned is that of the last failure, so
    // with two failed media the first one shows up just in the log.
    Status result = Status::Ok();
    auto write = [&result, this](const std::shared_ptr<ContentfulAsset>& record) {
        // A record without bytes has nothing to write, for example one whose URL was already in
        // the media store and so wasn't requested.
        if (!record || !record->Bytes())
            return;
        if (auto status = record->WriteFile(_tasksFolderPath, _media.get()); !status) {
            Debug::LogError("E90314008: A task medium could not be written: " + status.error());
            result = status;
        }
    };
    for (auto& task : _tasks) {
        // The URL is tested before the accessor is called, because the accessor would build and
        // keep a record even for an empty URL.
        if (!task->XmlChatmapperUrl.empty()) {
            Debug::Log("Task have xml Chatmapper: " + task->Tag);
            write(task->XmlChatmapper());
        }
        for (auto& screen : task->ContextScreens)
            if (screen && !screen->ImageUrl.empty())
                write(screen->Image);
        if (!task->FlashCardArchiveUrl.empty())
            write(task->FlashCardArchive());
        if (!task->XmlAnimationUrl.empty())
            write(task->XmlAnimation());
        if (!task->AudioArchiveUrl.empty())
            write(task->AudioArchive());
    }
    // The list is saved even if a medium failed, so the tasks themselves are cached.
    if (auto status = SaveData(); !status)
        result = status;
    return result;
}

// Asks the backend for the current list and copies its ids and completion onto the held tasks.
// Texts, URLs and media are not changed, and nothing is written to the cache here.
void TasksModel::RefreshTaskData(Callback callback)
{
    auto weak = _weakFactory.GetWeakPtr();
    auto retry = [weak, callback] {
        if (auto* model = weak.Get())
            model->RefreshTaskData(callback);
    };
    // One handler serves both stages, the request and the reading of its answer, so either failure
    // offers the same retry of the whole refresh.
    auto fail = [weak, retry](std::exception_ptr error) {
        if (auto* model = weak.Get())
            model->ReportFailure("task refresh", error, retry);
    };
    GetTasks().Subscribe(
        [weak, callback, fail](const std::string& answer) {
            auto* model = weak.Get();
            if (!model)
                return;
            model->RefreshCompleteStatus(answer).Subscribe(
                [weak, callback](const Tasks_t&) {
                    if (callback)
                        callback();
                    // The pointer is looked up again because the callback that has just run may
                    // have ended the model.
                    if (auto* held = weak.Get())
                        held->_downloadDone = true;
                },
                fail);
        },
        fail);
}

Observable<TasksModel::Tasks_t> TasksModel::RefreshCompleteStatus(const std::string& response)
{
    Tasks_t answer;
    if (auto status = ParseTaskList(response, answer); !status)
        return Observable<Tasks_t>::Throw(
            std::runtime_error("E90314009: The tasks answer is not a task list: " + status.error()));
    // The session's model is the one updated when there is one; this object is used otherwise.
    auto held = Session() ? Session()->SessionTasksModel() : nullptr;
    TasksModel& target = held ? *held : *this;
    // Held tasks are matched by content id and the first match wins. If A is held and the answer
    // brings A completed and B, A becomes completed and B is not added. A held task missing from
    // the answer keeps its values.
    for (auto& task : target._tasks) {
        for (auto& fresh : answer) {
            if (fresh->ContentfulId == task->ContentfulId) {
                // The task object is changed in place, so mission groups that share the pointer
                // show the new values without being rebuilt.
                task->TaskId = fresh->TaskId;
                task->Completed = fresh->Completed;
                break;
            }
        }
    }
    return Observable<Tasks_t>::Return(target._tasks);
}

// The first task with exactly this tag decides. An empty result means either no such task or a
// task without a URL.
std::string TasksModel::GetUrlByTag(const std::string& tag) const
{
    for (auto& task : _tasks)
        if (task->Tag == tag)
            return task->Url;
    return {};
}

// Tasks of missions M1, M2, M1 give two groups: M1 with the first and third task, then M2 with the
// second. The groups share the task objects with the list.
TasksModel::Missions_t TasksModel::GroupByMission(const Tasks_t& tasks)
{
    Missions_t groups;
    for (auto& task : tasks) {
        // A task without a mission name gets no group and is reachable through the plain task list
        // alone.
        if (task->MissionName.empty())
            continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const TaskMissionGroup& group) {
            return group.MissionName == task->MissionName;
        });
        if (it == groups.end()) {
            groups.push_back({task->MissionName, {}});
            // push_back may move the vector's storage and invalidate the old iterator, so the new
            // group is looked up from the end.
            it = std::prev(groups.end());
        }
        it->Tasks.push_back(task);
    }
    return groups;
}

Status TasksModel::ParseTaskList(const std::string& text, Tasks_t& out)
{
    return platform::json::JsonRecord::ParseList(text, out);
}

// Pairs each medium with the URL its task holds, building records that don't exist yet. The pairs
// come kind by kind, not task by task: chat files, screen images, flash card archives, animations,
// audio archives.
std::vector<std::pair<std::shared_ptr<ContentfulAsset>, std::string>>
TasksModel::MediaRecords(const Tasks_t& tasks)
{
    std::vector<std::pair<std::shared_ptr<ContentfulAsset>, std::string>> records;
    for (auto& task : tasks)
        if (!task->XmlChatmapperUrl.empty())
            records.emplace_back(task->XmlChatmapper(), task->XmlChatmapperUrl);
    for (auto& task : tasks) {
        for (auto& screen : task->ContextScreens) {
            if (!screen)
                continue;
            // A screen's image is made on demand; if there is still none afterwards, the screen
            // adds no pair.
            if (!screen->Image)
                screen->InitAssets();
            if (screen->Image)
                records.emplace_back(screen->Image, screen->ImageUrl);
        }
    }
    for (auto& task : tasks)
        if (!task->FlashCardArchiveUrl.empty())
            records.emplace_back(task->FlashCardArchive(), task->FlashCardArchiveUrl);
    for (auto& task : tasks)
        if (!task->XmlAnimationUrl.empty())
            records.emplace_back(task->XmlAnimation(), task->XmlAnimationUrl);
    for (auto& task : tasks)
        if (!task->AudioArchiveUrl.empty())
            records.emplace_back(task->AudioArchive(), task->AudioArchiveUrl);
    return records;
}

void TasksModel::Install(Tasks_t tasks)
{
    // The groups are built before the list is moved away, as they are made from the same task
    // objects.
    auto missions = GroupByMission(tasks);
    auto held = Session() ? Session()->SessionTasksModel() : nullptr;
    TasksModel& target = held ? *held : *this;
    // With a separate session model, both objects get the lists. This one needs its own copy
    // because SaveData and SaveAssetsDone work on its members. Just the pointers are copied, so a
    // later change to a task shows in both.
    if (&target != this) {
        _tasks = tasks;
        _missions = missions;
    }
    target._tasks = std::move(tasks);
    target._missions = std::move(missions);
}

// Logs the failure and, if there is a session, hands it the classified failure together with the
// retry. Without a session the log line is all that remains.
void TasksModel::ReportFailure(const std::string& what, std::exception_ptr error,
                               std::function<void()> retry) const
{
    std::string text = FailureText(error);
    Debug::LogError("E90314010: The " + what + " request failed: " + text);
    if (auto session = Session()) {
        model::DownloadFailure failure;
        failure.kind = model::DownloadFailureKind::Connection;
        // A WebError without a response stays a Connection failure; with one it becomes
        // MediumStatus or HttpStatus, so a 404 for a medium gives MediumStatus with code 404.
        // Other exceptions, such as an unparsable list, count as BadAnswer.
        if (auto web = engine::rx::ErrorAs<WebError>(error)) {
            failure.statusCode = web->StatusCode;
            if (web->HasResponse)
                failure.kind = web->OfMedium ? model::DownloadFailureKind::MediumStatus
                                             : model::DownloadFailureKind::HttpStatus;
        } else {
            failure.kind = model::DownloadFailureKind::BadAnswer;
        }
        failure.message = "The " + what + " request failed: " + text;
        session->OnDownloadFailed(failure, std::move(retry));
    }
}
