#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "model/performance/PerformanceActivity.h"
#include "model/performance/PerformanceActivityRecord.h"
#include "model/performance/PerformanceDataV3.h"
#include "model/ports/Backend.h"
#include "model/ports/PerformanceSession.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model {

// The trainee's statistics and play activity. Activity records wait in a queue that is kept in the
// trainee's own queue file (TraineeQueueFiles) at every change, which the sign-out reset keeps, so
// none is lost by a restart or a forced sign-out; a record leaves the queue only once an upload
// that carried it was answered. Until the session names the trainee, records wait in the
// statistics cache as before. Main loop only.
class PerformanceModel {
public:
    static constexpr const char* kFileName = "performance.zarvo";

    // Keeps its cache in "{dataFolder}/performance/"; the trainee's queue is taken up at once when
    // the session knows the trainee, else at the first record or upload.
    PerformanceModel(const std::string& dataFolder, std::weak_ptr<PerformanceSession> session,
                     std::shared_ptr<const Backend> backend);
    PerformanceModel(const PerformanceModel&) = delete;
    PerformanceModel& operator=(const PerformanceModel&) = delete;

    const std::shared_ptr<PerformanceDataV3>& GetPerformanceDataV3() const { return _performanceData; }
    void SetPerformanceDataV3(std::shared_ptr<PerformanceDataV3> data) { _performanceData = std::move(data); }
    const std::shared_ptr<PerformanceActivity>& Activity() const { return _activity; }
    const std::vector<PerformanceActivityRecord>& ActivityRecords() const { return _activityRecords; }
    const std::string& PerformanceFilePath() const { return _performanceFilePath; }
    // The trainee's play-activity queue file; empty until the trainee is known.
    const std::string& ActivityQueuePath() const { return _queuePath; }
    // Statistics received in this run.
    bool DownloadDone{false};

    // Queues the record and keeps the queue on disk.
    void AddActivityRecord(const PerformanceActivityRecord& record);
    // Writes the model; false when the file could not be written.
    bool SaveData() const;
    // Takes the statistics and the summary from the file; false without a usable one.
    bool LoadFromCache();

    void LoadOrDownloadData() { PostPerformanceRecordsActivity(); }
    // Posts the whole queue; the answer replaces the summary and removes the records it carried.
    // A failure keeps them for the next upload.
    void PostPerformanceRecordsActivity();
    int UploadsInFlight() const { return _uploadsInFlight; }
    // The device's offset from UTC now, as the upload carries it ("[-]HH:MM:SS").
    static std::string TimeOffset();

    // The statistics GET; each answer is parsed into the statistics before the subscriber sees it
    // (an answer that does not parse arrives as an error).
    engine::rx::Observable<std::string> GetPerformanceData();
    // Statistics refresh with save and reminder; failures go to the session's download-error route.
    engine::rx::Subscription RefreshPerformanceData(std::function<void()> doneCallback = {});
    // Statistics refresh without save and reminder.
    void RefreshTodayGameData(std::function<void()> doneCallback = {});
    // The overall score, parsed by the caller.
    engine::rx::Observable<std::string> GetPerformanceOverall() const;
    // Raises the play-today reminder when statistics with an overall score are present.
    void SubscribePerformanceAlert();

private:
    std::string UserId() const;
    std::shared_ptr<PerformanceSession> Session() const { return _session.lock(); }
    void ReportDownloadFailure(std::exception_ptr error, std::function<void()> retry);
    // Once the session names the trainee: the trainee's kept records, then those left unclaimed,
    // then the ones held so far. Later calls change nothing.
    void TakeTraineeQueue();
    bool SaveQueue() const;
    void OnActivityAnswer(const std::string& answer, const std::vector<PerformanceActivityRecord>& sent);

    std::string _performanceDirPath;
    std::string _performanceFilePath;
    std::string _dataFolder;
    std::string _queuePath;
    std::shared_ptr<PerformanceDataV3> _performanceData;
    std::shared_ptr<PerformanceActivity> _activity;
    std::vector<PerformanceActivityRecord> _activityRecords;
    std::weak_ptr<PerformanceSession> _session;
    std::shared_ptr<const Backend> _backend;
    int _uploadsInFlight{0};
    // Stream callbacks hold it weakly, so an answer after the model went is dropped.
    engine::WeakFactory<PerformanceModel> _weakFactory{this};
};

} // namespace model
