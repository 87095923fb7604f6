#include "model/CoreGameModel.h"

#include "engine/Debug.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "platform/files/Path.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"
#include "services/ApiService.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace model {

using engine::Debug;
using engine::rx::Observable;

namespace {

ApiService& Api()
{
    auto* api = ApiService::Instance();
    if (!api)
        throw std::logic_error("The backend client is not running");
    return *api;
}

WebRequestHelper::Headers JsonHeaders()
{
    auto headers = Api().AuthorizationHeader();
    headers.emplace_back("Content-Type", "application/json");
    return headers;
}

template <class T> WebRequestHelper::Bytes JsonBody(const T& value)
{
    return WebRequestHelper::Utf8(platform::json::JsonRecord::Write(value));
}

// A failure as logged: the status and the facility's text, never the answer's body.
std::string FailureText(const std::exception_ptr& error)
{
    if (auto web = engine::rx::ErrorAs<WebError>(error))
        return std::to_string(web->StatusCode) + " " + web->ErrorText;
    return engine::rx::ErrorMessage(error);
}

template <class T> void Append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

CoreGameModel::CoreGameModel(std::string dataFolder, std::weak_ptr<CoreGameSession> session)
    : _dataFolder(std::move(dataFolder)),
      _modelFolder(platform::Path::Combine(_dataFolder, "combinedModules")), _session(std::move(session)),
      _self(std::make_shared<CoreGameModel*>(this))
{
    // What was in flight when the last run ended was never confirmed: it waits again.
    if (auto kept = platform::ObjectGraphSerializer::Read<PendingUploads>(
            platform::Path::Combine(_modelFolder, kPendingUploadsFile))) {
        _pending.WaitingScores = std::move(kept->ScoresInFlight);
        Append(_pending.WaitingScores, kept->WaitingScores);
        _pending.WaitingFeedbacks = std::move(kept->FeedbacksInFlight);
        Append(_pending.WaitingFeedbacks, kept->WaitingFeedbacks);
    }
}

std::string CoreGameModel::UserId() const
{
    return _userProfile ? _userProfile->ExtUserId : std::string();
}

std::string CoreGameModel::EscapedUserId() const
{
    return ApiService::EscapeUserId(UserId());
}

void CoreGameModel::SavePendingUploads()
{
    auto status = platform::ObjectGraphSerializer::Write(
        platform::Path::Combine(_modelFolder, kPendingUploadsFile), _pending);
    if (!status)
        Debug::LogError("E90310501: Cannot keep the upload queues: " + status.error());
}

// ---- Content lookups ----

std::shared_ptr<TrainingSessionData> CoreGameModel::FindSessionDataById(int64_t sessionId) const
{
    for (const auto& program : _programs)
        for (const auto& module : program->Modules)
            for (const auto& session : module->TrainingSessions)
                if (session && session->DatabaseId == sessionId)
                    return session;
    return nullptr;
}

std::shared_ptr<TrainingModuleData>
CoreGameModel::FindModuleDataBySession(const TrainingSessionData& session) const
{
    for (const auto& program : _programs)
        for (const auto& module : program->Modules)
            for (const auto& s : module->TrainingSessions)
                if (s.get() == &session)
                    return module;
    return nullptr;
}

std::shared_ptr<TrainingModuleData> CoreGameModel::FindModuleById(int64_t moduleId) const
{
    for (const auto& program : _programs)
        for (const auto& module : program->Modules)
            if (module && module->DatabaseId == moduleId)
                return module;
    return nullptr;
}

// ---- Progress ----

UserProgress CoreGameModel::ParseUserProgress(const std::string& userProgressResponse)
{
    UserProgress progress;
    if (auto status = platform::json::JsonRecord::Parse(userProgressResponse, progress); !status)
        throw std::runtime_error("E90310401: The progress answer cannot be read: " + status.error());
    return progress;
}

Observable<UserProgress> CoreGameModel::RefreshTrainingProgress()
{
    std::weak_ptr<CoreGameModel*> self = _self;
    std::string url = Api().GetUserProgressUrl(EscapedUserId(), false);
    return WebRequestHelper::Get(url, Api().AuthorizationHeader()).Select([self](const std::string& answer) {
        auto progress = ParseUserProgress(answer);
        auto model = self.lock();
        if (!model)
            return progress;
        return (*model)->SyncJustCompletedProgress(std::move(progress));
    });
}

const UserProgress& CoreGameModel::SyncJustCompletedProgress(UserProgress newUserProgress)
{
    auto session = Session();
    if (_hasUserProgress && session) {
        std::set<int64_t> completedSessions;
        std::set<int64_t> completedModules;
        for (const auto& program : newUserProgress.ProgramsInProgress)
            for (const auto& module : program.ModulesInProgress) {
                if (module.IsCompleted())
                    completedModules.insert(module.ModuleId);
                for (const auto& s : module.SessionProgresses)
                    if (s.IsCompleted)
                        completedSessions.insert(s.SessionId);
            }
        for (const auto& program : _userProgress.ProgramsInProgress)
            for (const auto& module : program.ModulesInProgress)
                for (const auto& s : module.SessionProgresses) {
                    if (s.IsCompleted || !completedSessions.contains(s.SessionId))
                        continue;
                    auto data = FindSessionDataById(s.SessionId);
                    auto owner = data ? FindModuleDataBySession(*data) : nullptr;
                    if (!owner)
                        continue; // not in the content: nothing to name
                    Debug::Log("Track event finished training session: module_name: " + owner->Name +
                               "; day: " + std::to_string(data->SortOrder));
                    session->TrackTrainingCompleted(owner->Name, data->SortOrder);
                }
        for (const auto& program : _userProgress.ProgramsInProgress)
            for (const auto& module : program.ModulesInProgress) {
                if (module.IsCompleted() || !completedModules.contains(module.ModuleId))
                    continue;
                auto data = FindModuleById(module.ModuleId);
                if (!data)
                    continue;
                Debug::Log("Track event module completed: module_name: " + data->Name);
                session->TrackModuleCompleted(data->Name);
            }
    }
    _userProgress = std::move(newUserProgress);
    _hasUserProgress = true;
    return _userProgress;
}

ModuleProgress* CoreGameModel::FindModuleProgressById(int64_t moduleId)
{
    for (auto& program : _userProgress.ProgramsInProgress)
        for (auto& module : program.ModulesInProgress)
            if (module.ModuleId == moduleId)
                return &module;
    return nullptr;
}

GameProgress* CoreGameModel::FindGameProgressById(int64_t gameId)
{
    for (auto& program : _userProgress.ProgramsInProgress)
        for (auto& module : program.ModulesInProgress)
            for (auto& session : module.SessionProgresses)
                for (auto& game : session.GameProgresses)
                    if (game.GameId == gameId)
                        return &game;
    return nullptr;
}

int64_t CoreGameModel::FindModuleIdByGameId(int64_t gameId) const
{
    for (const auto& program : _userProgress.ProgramsInProgress)
        for (const auto& module : program.ModulesInProgress)
            for (const auto& session : module.SessionProgresses)
                for (const auto& game : session.GameProgresses)
                    if (game.GameId == gameId)
                        return module.ModuleId;
    return -1;
}

// ---- Scores and helpfulness answers ----

Observable<std::string> CoreGameModel::PostScores(const std::vector<GameScore>& scores) const
{
    Debug::Log("Post scores request");
    return WebRequestHelper::Post(Api().PostScoresUrl(UserId()), JsonBody(scores), JsonHeaders());
}

void CoreGameModel::SyncScores(const std::vector<GameScore>& userScores)
{
    if (!userScores.empty()) {
        Append(_pending.WaitingScores, userScores);
        SavePendingUploads();
    }
    // One batch at a time: scores queued meanwhile go with the next one.
    if (_pending.WaitingScores.empty() || !_pending.ScoresInFlight.empty())
        return;
    _pending.ScoresInFlight = std::move(_pending.WaitingScores);
    _pending.WaitingScores.clear();
    SavePendingUploads();
    if (auto session = Session())
        session->PlayFullScreenLoadingIndicator();

    std::weak_ptr<CoreGameModel*> self = _self;
    std::weak_ptr<CoreGameSession> weakSession = _session;
    PostScores(_pending.ScoresInFlight)
        .Subscribe(
            [self, weakSession](const std::string&) {
                auto model = self.lock();
                if (!model)
                    return;
                (*model)->_pending.ScoresInFlight.clear();
                (*model)->SavePendingUploads();
                if (auto session = weakSession.lock()) {
                    session->RaiseScoreSubmitted();
                    session->StopFullScreenLoadingIndicator();
                }
                Debug::Log("Post scores Success!");
                // Scores that arrived while the batch was out go now.
                (*model)->SyncScores();
            },
            [self, weakSession](std::exception_ptr error) {
                if (auto session = weakSession.lock())
                    session->StopFullScreenLoadingIndicator();
                Debug::LogError("Can not sync scores:" + FailureText(error));
                auto model = self.lock();
                if (!model)
                    return;
                // Behind anything queued since the batch went out.
                Append((*model)->_pending.WaitingScores, (*model)->_pending.ScoresInFlight);
                (*model)->_pending.ScoresInFlight.clear();
                (*model)->SavePendingUploads();
            });
}

Observable<std::string> CoreGameModel::PostUserFeedbacks(const UserFeedbackData& feedbackData) const
{
    return WebRequestHelper::Post(Api().PostUserFeedbackUrl(), JsonBody(feedbackData), JsonHeaders());
}

void CoreGameModel::AddUserFeedback(int32_t useful, const std::string& externalGameId)
{
    _pending.WaitingFeedbacks.emplace_back(UserId(), useful, externalGameId, _currentTrainingSessionId);
    SavePendingUploads();
    SyncUserfeedbacks();
}

void CoreGameModel::SyncUserfeedbacks()
{
    if (_pending.WaitingFeedbacks.empty())
        return;
    auto batch = std::move(_pending.WaitingFeedbacks);
    _pending.WaitingFeedbacks.clear();
    Append(_pending.FeedbacksInFlight, batch);
    SavePendingUploads();
    std::weak_ptr<CoreGameModel*> self = _self;
    for (const auto& record : batch) {
        std::string ids = std::to_string(record.TrainingSessionId);
        std::string gameId = record.ExternalGameId.value_or("");
        auto settle = [self, record](bool sent) {
            auto model = self.lock();
            if (!model)
                return;
            auto& inFlight = (*model)->_pending.FeedbacksInFlight;
            auto it = std::find_if(inFlight.begin(), inFlight.end(), [&](const UserFeedbackData& f) {
                return f.ExternalGameId == record.ExternalGameId &&
                       f.TrainingSessionId == record.TrainingSessionId && f.Useful == record.Useful;
            });
            if (it != inFlight.end())
                inFlight.erase(it);
            if (!sent)
                (*model)->_pending.WaitingFeedbacks.push_back(record);
            (*model)->SavePendingUploads();
        };
        PostUserFeedbacks(record).Subscribe(
            [settle, gameId, ids](const std::string&) {
                Debug::Log("Sync user feedback with game id: " + gameId + ", Training session id " + ids +
                           " Success!");
                settle(true);
            },
            [settle, gameId, ids](std::exception_ptr error) {
                Debug::LogError("Can not sync user feedback with game id: " + gameId +
                                ", Training session id " + ids + ", " + FailureText(error));
                settle(false);
            });
    }
}

void CoreGameModel::OnSyncData()
{
    SyncScores();
    SyncUserfeedbacks();
}

// ---- Module process and profile flags ----

std::string CoreGameModel::ModuleProcessBody(const ModuleProgress& progress) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["moduleId"] = progress.ModuleId;
    body["userId"] = UserId();
    body["isModuleBriefShowed"] = progress.IsModuleBriefShowed;
    body["isModuleTrailerPlayed"] = progress.IsModuleTrailerPlayed;
    body["isModulePreSurveyShowed"] = progress.IsModulePreSurveyShowed;
    body["isModulePostSurveyShowed"] = progress.IsModulePostSurveyShowed;
    return platform::json::JsonRecord::Dump(body, 2);
}

Observable<std::string> CoreGameModel::PostModuleProcess(int64_t moduleId, bool playedTrailer)
{
    Debug::Log("PostModuleProcess: " + std::to_string(moduleId));
    auto* progress = FindModuleProgressById(moduleId);
    if (!progress)
        return Observable<std::string>::Throw(
            std::runtime_error("E90310502: No progress for module " + std::to_string(moduleId)));
    progress->IsModuleTrailerPlayed = playedTrailer;
    return WebRequestHelper::Post(Api().PostModuleProcessUrl(),
                                  WebRequestHelper::Utf8(ModuleProcessBody(*progress)), JsonHeaders());
}

Observable<std::string> CoreGameModel::PutModuleProcess(int64_t moduleId)
{
    Debug::Log("PutModuleProcess: " + std::to_string(moduleId));
    auto* progress = FindModuleProgressById(moduleId);
    if (!progress)
        return Observable<std::string>::Throw(
            std::runtime_error("E90310502: No progress for module " + std::to_string(moduleId)));
    return WebRequestHelper::Put(Api().PutModuleProcessUrl(),
                                 WebRequestHelper::Utf8(ModuleProcessBody(*progress)), JsonHeaders());
}

void CoreGameModel::PutUserFirstTimePlay(bool finished)
{
    PutUserProfileFlag(Api().PutFirstTimePlayUrl(UserId(), finished));
}

void CoreGameModel::PutUserTermsAndPolicy(bool accept)
{
    PutUserProfileFlag(Api().PutTermsAndPolicyUrl(EscapedUserId(), accept));
}

void CoreGameModel::PutUserProfileFlag(const std::string& url)
{
    WebRequestHelper::Put(url, std::nullopt, JsonHeaders())
        .Subscribe(
            [url](const std::string& answer) {
                Debug::Log("Put user flag " + url + " success: \n " + answer);
            },
            [url](std::exception_ptr error) {
                Debug::LogError("Put user flag " + url + " fail: " + FailureText(error));
            });
}

} // namespace model
