#include "model/performance/PerformanceModel.h"

#include "engine/Debug.h"
#include "engine/Time.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/RequestFailure.h"
#include "model/UrlText.h"
#include "model/performance/PerformanceCache.h"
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
      _performanceFilePath(_performanceDirPath + kFileName), _session(std::move(session)),
      _backend(std::move(backend))
{
    // Records of an earlier run that never reached the backend go out with the next upload.
    if (auto kept = platform::ObjectGraphSerializer::Read<PerformanceCache>(_performanceFilePath))
        _activityRecords = std::move(kept->ActivityRecords);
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
    cache.ActivityRecords = _activityRecords;
    auto status = platform::Directory::Create(_performanceDirPath);
    if (status)
        status = platform::ObjectGraphSerializer::Write(_performanceFilePath, cache);
    if (!status) {
        engine::Debug::LogError("Cannot save performance data: " + status.error());
        return false;
    }
    return true;
}

bool PerformanceModel::LoadFromCache()
{
    if (!platform::Directory::Exists(_performanceDirPath) || !platform::File::Exists(_performanceFilePath))
        return false;
    auto kept = platform::ObjectGraphSerializer::Read<PerformanceCache>(_performanceFilePath);
    if (!kept)
        return false;
    _performanceData = kept->PerformanceData;
    _activity = kept->Activity;
    // Every record added in this run was written to the file when it was added.
    _activityRecords = std::move(kept->ActivityRecords);
    return true;
}

void PerformanceModel::PostPerformanceRecordsActivity()
{
    auto sent = _activityRecords;
    Observable<std::string> answer;
    try {
        auto url = _backend->PostPerformanceRecordsActivityUrl(UrlText::EscapeUserId(UserId()), TimeOffset());
        answer = _backend->Post(url, WebRequestHelper::Utf8(platform::json::JsonRecord::Write(sent)),
                                _backend->JsonHeaders());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string{"Cannot post the play activity: "} + e.what());
        return;
    }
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
    auto activity = std::make_shared<PerformanceActivity>();
    if (auto status = platform::json::JsonRecord::Parse(answer, *activity); status)
        _activity = std::move(activity);
    else
        engine::Debug::LogError("The activity summary is unreadable: " + status.error());
    // The backend took the records it was sent, even when its summary cannot be read. Records
    // queued while the request was under way stay.
    for (const auto& record : sent) {
        auto it = std::find(_activityRecords.begin(), _activityRecords.end(), record);
        if (it != _activityRecords.end())
            _activityRecords.erase(it);
    }
    if (auto session = Session())
        session->ResetAppTick();
    SaveData();
}

Observable<std::string> PerformanceModel::GetPerformanceData()
{
    int32_t moduleId = -1;
    if (auto session = Session())
        moduleId = session->CurrentModuleId();
    auto url = _backend->GetPerformanceV4DataUrl(UrlText::EscapeUserId(UserId()), moduleId);
    auto self = _weakFactory.GetWeakPtr();
    return _backend->Get(url).Select([self](const std::string& text) {
        auto data = std::make_shared<PerformanceDataV3>();
        if (auto status = platform::json::JsonRecord::Parse(text, *data); !status)
            throw std::runtime_error("Not performance statistics: " + status.error());
        if (auto* model = self.Get())
            model->_performanceData = std::move(data);
        return text;
    });
}

void PerformanceModel::ReportDownloadFailure(std::exception_ptr error, std::function<void()> retry)
{
    engine::Debug::LogError("Performance data failed: " + FailureText(error));
    if (auto session = Session())
        session->OnDownloadFailed(FailureOf(error), std::move(retry));
}

engine::rx::Subscription PerformanceModel::RefreshPerformanceData(std::function<void()> doneCallback)
{
    engine::Debug::Log("Refresh performance data");
    DownloadDone = false;
    auto self = _weakFactory.GetWeakPtr();
    auto retry = [self, doneCallback] {
        if (auto* model = self.Get())
            model->RefreshPerformanceData(doneCallback);
    };
    Observable<std::string> data;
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
    session->RaiseRemindPlayToDayGame(_performanceData->Overall->OverallScore == 0 ||
                                      !_performanceData->IsPlayedRoleplayGameToDay);
}

} // namespace model
