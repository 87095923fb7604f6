/*
 * Queues play-activity records until the backend has answered for them, and fetches and caches the
 * performance statistics. While no trainee is known the records live in the cache file;
 * TakeTraineeQueue then moves them into a file of that trainee. An upload sends a copy of the
 * queue, and OnActivityAnswer removes just the records in that copy. Both refreshes get their
 * statistics through GetPerformanceData. Answers reach the model through a weak handle, so one
 * that arrives after its end changes nothing here.
 */
#include "model/performance/PerformanceModel.h"

#include "engine/Debug.h"
#include "engine/Time.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/RequestFailure.h"
#include "model/UrlText.h"
#include "model/performance/PerformanceCache.h"
#include "model/uploads/PlayActivityQueue.h"
#include "model/uploads/TraineeQueueFiles.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <algorithm>
#include <stdexcept>

using engine::rx::Observable;

namespace model {

PerformanceModel::PerformanceModel(const std::string& dataFolder, std::weak_ptr<PerformanceSession> session,
                                   std::shared_ptr<const Backend> backend)
    : _performanceDirPath(dataFolder + "/performance/"),
      _performanceFilePath(_performanceDirPath + kFileName), _dataFolder(dataFolder),
      _session(std::move(session)), _backend(std::move(backend))
{
    // Records kept in the cache while no trainee was known go to the trainee taken up next.
    if (auto kept = platform::ObjectGraphSerializer::Read<PerformanceCache>(_performanceFilePath))
        _activityRecords = std::move(kept->ActivityRecords);
    // Comes after the cached records are read, because it merges them with the trainee's file; the
    // other way round, the assignment above would overwrite the merged queue.
    TakeTraineeQueue();
}

// Binds the queue to the trainee's file, once: when _queuePath is set, later calls return at once.
// Without a known trainee nothing happens, and the next call tries again.
void PerformanceModel::TakeTraineeQueue()
{
    const std::string id = UserId();
    if (!_queuePath.empty() || id.empty())
        return;
    _queuePath = TraineeQueueFiles::PathFor(_dataFolder, TraineeQueueFiles::kActivity, id);
    const bool heldInCache = !_activityRecords.empty();
    // Set aside so that records already on disk come first. With A and B in the trainee's file, C
    // in the unclaimed file and D in memory, the queue becomes A, B, C, D.
    std::vector<PerformanceActivityRecord> ours = std::move(_activityRecords);
    _activityRecords.clear();
    auto take = [this](std::optional<PlayActivityQueue> kept) {
        if (kept)
            _activityRecords.insert(_activityRecords.end(), kept->Records.begin(), kept->Records.end());
    };
    take(TraineeQueueFiles::Read<PlayActivityQueue>(_queuePath));
    const std::string unclaimed = TraineeQueueFiles::UnclaimedPath(_dataFolder, TraineeQueueFiles::kActivity);
    auto left = TraineeQueueFiles::Read<PlayActivityQueue>(unclaimed);
    const bool takenOver = left.has_value();
    take(std::move(left));
    _activityRecords.insert(_activityRecords.end(), ours.begin(), ours.end());
    // The merged queue must be on disk before the unclaimed file and the cached records are
    // dropped. When this save fails, both old copies stay where they are.
    if (!SaveQueue())
        return;
    if (takenOver)
        TraineeQueueFiles::Remove(unclaimed);
    // The cache no longer holds records once they are in the trainee's file.
    if (heldInCache)
        if (auto cache = platform::ObjectGraphSerializer::Read<PerformanceCache>(_performanceFilePath)) {
            // Only the records are cleared; the cached statistics are written back as they were.
            // Records left here would be loaded by the constructor at the next start and queued a
            // second time.
            cache->ActivityRecords.clear();
            (void)platform::ObjectGraphSerializer::Keep(_performanceFilePath, *cache,
                                                        "Cannot save performance data: ");
        }
}

bool PerformanceModel::SaveQueue() const
{
    // Counts as success because SaveData puts the records into the cache file as long as there is
    // no trainee file.
    if (_queuePath.empty())
        return true;
    PlayActivityQueue queue;
    queue.Records = _activityRecords;
    return TraineeQueueFiles::Keep(_queuePath, queue, queue.Records.empty());
}

std::string PerformanceModel::UserId() const
{
    auto session = Session();
    return session ? session->ExtUserId() : std::string{};
}

std::string PerformanceModel::TimeOffset()
{
    return UrlText::TimeOffsetText(engine::Time::UtcOffsetSeconds());
}

void PerformanceModel::AddActivityRecord(const PerformanceActivityRecord& record)
{
    // Comes first because SaveData chooses the file for the new record by whether _queuePath is
    // set.
    TakeTraineeQueue();
    _activityRecords.push_back(record);
    SaveData();
}

bool PerformanceModel::SaveData() const
{
    engine::Debug::Log("Save performance data");
    PerformanceCache cache;
    cache.PerformanceDirPath = _performanceDirPath;
    cache.PerformanceFilePath = _performanceFilePath;
    cache.PerformanceData = _performanceData;
    cache.Activity = _activity;
    // The records go to one place only: the cache without a trainee, the trainee's file otherwise.
    if (_queuePath.empty())
        cache.ActivityRecords = _activityRecords;
    const std::string failure = "Cannot save performance data: ";
    auto status = platform::Directory::Create(_performanceDirPath);
    if (!status)
        engine::Debug::LogError(failure + status.error());
    else if (cache.ActivityRecords.empty())
        status = platform::ObjectGraphSerializer::Keep(_performanceFilePath, cache, failure);
    else
        // Play activity not yet posted must survive a kill: it is on disk before this returns.
        status = platform::ObjectGraphSerializer::KeepNow(_performanceFilePath, cache, failure);
    // Runs even when the cache could not be written, so trouble with the statistics does not cost
    // the queue its save. The result is true only when both worked.
    const bool queueKept = SaveQueue();
    return status && queueKept;
}

// A missing or unreadable cache gives false and leaves the statistics in memory alone.
bool PerformanceModel::LoadFromCache()
{
    if (!platform::Directory::Exists(_performanceDirPath) ||
        !platform::ObjectGraphSerializer::Exists(_performanceFilePath))
        return false;
    auto kept = platform::ObjectGraphSerializer::Read<PerformanceCache>(_performanceFilePath);
    if (!kept)
        return false;
    _performanceData = kept->PerformanceData;
    _activity = kept->Activity;
    // The queue stays as it is: every record of this run was kept when it was added.
    return true;
}

void PerformanceModel::PostPerformanceRecordsActivity()
{
    TakeTraineeQueue();
    // A copy, since records may be added before the answer comes; it tells OnActivityAnswer which
    // ones were sent. An empty queue is posted too.
    auto sent = _activityRecords;
    Observable<std::string> answer;
    // An exception while the request is built ends the upload before it is counted as in flight,
    // and the records stay queued.
    try {
        auto url = _backend->PostPerformanceRecordsActivityUrl(UrlText::EscapeUserId(UserId()), TimeOffset());
        answer = _backend->Post(url, WebRequestHelper::Utf8(platform::json::JsonRecord::Write(sent)),
                                _backend->JsonHeaders());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string{"Cannot post the play activity: "} + e.what());
        return;
    }
    // Raised before subscribing, so that an answer delivered during Subscribe finds it counted.
    // The answer and the error handler each lower it again.
    ++_uploadsInFlight;
    auto self = _weakFactory.GetWeakPtr();
    answer.Subscribe(
        [self, sent](const std::string& text) {
            if (auto* model = self.Get())
                model->OnActivityAnswer(text, sent);
        },
        [self](std::exception_ptr error) {
            // The records stay queued (and on disk) for the next upload.
            engine::Debug::LogError("Play activity upload failed: " + FailureText(error));
            if (auto* model = self.Get())
                --model->_uploadsInFlight;
        });
}

void PerformanceModel::OnActivityAnswer(const std::string& answer,
                                        const std::vector<PerformanceActivityRecord>& sent)
{
    --_uploadsInFlight;
    // Parsed into a new object, so an unreadable summary leaves the previous one in place.
    auto activity = std::make_shared<PerformanceActivity>();
    if (auto status = platform::json::JsonRecord::Parse(answer, *activity); status)
        _activity = std::move(activity);
    else
        engine::Debug::LogError("The activity summary is unreadable: " + status.error());
    // The backend took the records it was sent, even when its summary cannot be read. Records
    // queued while the request was under way stay.
    for (const auto& record : sent) {
        // Removes one equal record for each one sent. If (100, 30) and (200, 45) were sent and
        // (300, 10) was added meanwhile, only (300, 10) remains. A record that another upload's
        // answer has already removed is simply not found.
        auto it = std::find(_activityRecords.begin(), _activityRecords.end(), record);
        if (it != _activityRecords.end())
            _activityRecords.erase(it);
    }
    if (auto session = Session())
        session->ResetAppTick();
    // Writes the shortened queue to disk; without it the next start would load and send the same
    // records again.
    SaveData();
}

Observable<std::string> PerformanceModel::GetPerformanceData()
{
    // Stays -1 in the request when there is no session to name a module.
    int32_t moduleId = -1;
    if (auto session = Session())
        moduleId = session->CurrentModuleId();
    auto url = _backend->GetPerformanceV4DataUrl(UrlText::EscapeUserId(UserId()), moduleId);
    auto self = _weakFactory.GetWeakPtr();
    return _backend->Get(url).Select([self](const std::string& text) {
        auto data = std::make_shared<PerformanceDataV3>();
        if (auto status = platform::json::JsonRecord::Parse(text, *data); !status)
            throw std::runtime_error("Not performance statistics: " + status.error());
        // Stored before the text is passed on, so a subscriber's handler already finds the new
        // statistics in the model. Text that does not parse throws above and leaves the old ones.
        if (auto* model = self.Get())
            model->_performanceData = std::move(data);
        return text;
    });
}

void PerformanceModel::ReportDownloadFailure(std::exception_ptr error, std::function<void()> retry)
{
    engine::Debug::LogError("Performance data failed: " + FailureText(error));
    // Without a session the failure is only logged and the retry is dropped.
    if (auto session = Session())
        session->OnDownloadFailed(FailureOf(error), std::move(retry));
}

engine::rx::Subscription PerformanceModel::RefreshPerformanceData(std::function<void()> doneCallback)
{
    engine::Debug::Log("Refresh performance data");
    DownloadDone = false;
    auto self = _weakFactory.GetWeakPtr();
    // Holds the model weakly, because the session may run it long after the model has gone; it
    // then does nothing. It carries doneCallback along, so a later success still reports to the
    // first caller.
    auto retry = [self, doneCallback] {
        if (auto* model = self.Get())
            model->RefreshPerformanceData(doneCallback);
    };
    Observable<std::string> data;
    // A request that cannot even be built is reported like one that fails later, with the same
    // retry, and the caller gets an empty subscription.
    try {
        data = GetPerformanceData();
    } catch (...) {
        ReportDownloadFailure(std::current_exception(), retry);
        return {};
    }
    return data.Subscribe(
        [self, doneCallback](const std::string&) {
            auto* model = self.Get();
            if (!model)
                return;
            // The callback comes last, so it sees the save attempted, the alert handled and
            // DownloadDone true. After a failure DownloadDone stays false.
            model->SaveData();
            model->SubscribePerformanceAlert();
            model->DownloadDone = true;
            engine::Debug::Log("<b><color=green>Refresh performance data done!</color></b>");
            if (doneCallback)
                doneCallback();
        },
        [self, retry](std::exception_ptr error) {
            if (auto* model = self.Get())
                model->ReportDownloadFailure(error, retry);
        });
}

// Fetches the same statistics as RefreshPerformanceData but neither saves them nor raises the play
// reminder, so they stay in memory until something else calls SaveData.
void PerformanceModel::RefreshTodayGameData(std::function<void()> doneCallback)
{
    DownloadDone = false;
    auto self = _weakFactory.GetWeakPtr();
    auto retry = [self, doneCallback] {
        if (auto* model = self.Get())
            model->RefreshTodayGameData(doneCallback);
    };
    Observable<std::string> data;
    try {
        data = GetPerformanceData();
    } catch (...) {
        ReportDownloadFailure(std::current_exception(), retry);
        return;
    }
    data.Subscribe(
        [self, doneCallback](const std::string&) {
            auto* model = self.Get();
            if (!model)
                return;
            model->DownloadDone = true;
            engine::Debug::Log("<b><color=green>Refresh game today data done!</color></b>");
            if (doneCallback)
                doneCallback();
        },
        [self, retry](std::exception_ptr error) {
            if (auto* model = self.Get())
                model->ReportDownloadFailure(error, retry);
        });
}

// Hands the raw answer to the caller; nothing in the model changes.
Observable<std::string> PerformanceModel::GetPerformanceOverall() const
{
    return _backend->Get(_backend->GetPerformanceOverallDataUrl(UserId()));
}

void PerformanceModel::SubscribePerformanceAlert()
{
    auto session = Session();
    if (!session || !session->HasRemindPlayToDayGameListeners() || !_performanceData ||
        !_performanceData->Overall)
        return;
    // Listeners are told in either case, with true when a reminder is due. A score of 0 gives true
    // whatever was played; a score of 72 gives true only while today's roleplay game is unplayed.
    session->RaiseRemindPlayToDayGame(_performanceData->Overall->OverallScore == 0 ||
                                      !_performanceData->IsPlayedRoleplayGameToDay);
}

} // namespace model
