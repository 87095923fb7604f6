#include "model/CoreGameModel.h"

#include "engine/Debug.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/CoreGameCache.h"
#include "model/RequestFailure.h"
#include "model/UrlText.h"
#include "model/content/AssetProtocol.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"
#include "platform/zip/ZipArchive.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace model {

using engine::Debug;
using engine::rx::Observable;

namespace {

template <class T> WebRequestHelper::Bytes JsonBody(const T& value)
{
    return WebRequestHelper::Utf8(platform::json::JsonRecord::Write(value));
}

template <class T> void Append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

CoreGameModel::CoreGameModel(std::string dataFolder, std::weak_ptr<CoreGameSession> session,
                             std::shared_ptr<const Backend> backend)
    : _dataFolder(std::move(dataFolder)),
      _modelFolder(platform::Path::Combine(_dataFolder, "combinedModules")),
      _assetProtocol(kDefaultAssetProtocol), _session(std::move(session)), _backend(std::move(backend)),
      _downloader(std::make_unique<ResumeableDownloader>(
          "core",
          std::weak_ptr<DownloadErrorRoute>(std::static_pointer_cast<DownloadErrorRoute>(_session.lock()))))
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
    return UrlText::EscapeUserId(UserId());
}

void CoreGameModel::SavePendingUploads()
{
    auto status = platform::ObjectGraphSerializer::Write(
        platform::Path::Combine(_modelFolder, kPendingUploadsFile), _pending);
    if (!status)
        Debug::LogError("E90310501: Cannot keep the upload queues: " + status.error());
}

// ---- Content lookups ----

// When several sessions share the id, the last in programme, module and session order wins.
std::shared_ptr<TrainingSessionData> CoreGameModel::FindSessionDataById(int64_t sessionId) const
{
    std::shared_ptr<TrainingSessionData> found;
    for (const auto& program : _programs)
        for (const auto& module : program->Modules)
            for (const auto& session : module->TrainingSessions)
                if (session && session->DatabaseId == sessionId)
                    found = session;
    return found;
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
    auto self = _weakFactory.GetWeakPtr();
    std::string url = _backend->GetUserProgressUrl(EscapedUserId(), false);
    return _backend->Get(url).Select([self](const std::string& answer) {
        auto progress = ParseUserProgress(answer);
        auto* model = self.Get();
        if (!model)
            return progress;
        return model->SyncJustCompletedProgress(std::move(progress));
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
    return _backend->Post(_backend->PostScoresUrl(UserId()), JsonBody(scores), _backend->JsonHeaders());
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

    auto self = _weakFactory.GetWeakPtr();
    std::weak_ptr<CoreGameSession> weakSession = _session;
    PostScores(_pending.ScoresInFlight)
        .Subscribe(
            [self, weakSession](const std::string&) {
                auto* model = self.Get();
                if (!model)
                    return;
                model->_pending.ScoresInFlight.clear();
                model->SavePendingUploads();
                if (auto session = weakSession.lock()) {
                    session->RaiseScoreSubmitted();
                    session->StopFullScreenLoadingIndicator();
                }
                Debug::Log("Post scores Success!");
                // Scores that arrived while the batch was out go now.
                model->SyncScores();
            },
            [self, weakSession](std::exception_ptr error) {
                if (auto session = weakSession.lock())
                    session->StopFullScreenLoadingIndicator();
                Debug::LogError("Can not sync scores:" + FailureText(error));
                auto* model = self.Get();
                if (!model)
                    return;
                // Behind anything queued since the batch went out.
                Append(model->_pending.WaitingScores, model->_pending.ScoresInFlight);
                model->_pending.ScoresInFlight.clear();
                model->SavePendingUploads();
            });
}

Observable<std::string> CoreGameModel::PostUserFeedbacks(const UserFeedbackData& feedbackData) const
{
    return _backend->Post(_backend->PostUserFeedbackUrl(), JsonBody(feedbackData), _backend->JsonHeaders());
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
    auto self = _weakFactory.GetWeakPtr();
    for (const auto& record : batch) {
        std::string ids = std::to_string(record.TrainingSessionId);
        std::string gameId = record.ExternalGameId.value_or("");
        auto settle = [self, record](bool sent) {
            auto* model = self.Get();
            if (!model)
                return;
            auto& inFlight = model->_pending.FeedbacksInFlight;
            auto it = std::find_if(inFlight.begin(), inFlight.end(), [&](const UserFeedbackData& f) {
                return f.ExternalGameId == record.ExternalGameId &&
                       f.TrainingSessionId == record.TrainingSessionId && f.Useful == record.Useful;
            });
            if (it != inFlight.end())
                inFlight.erase(it);
            if (!sent)
                model->_pending.WaitingFeedbacks.push_back(record);
            model->SavePendingUploads();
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
    return _backend->Post(_backend->PostModuleProcessUrl(),
                          WebRequestHelper::Utf8(ModuleProcessBody(*progress)), _backend->JsonHeaders());
}

Observable<std::string> CoreGameModel::PutModuleProcess(int64_t moduleId)
{
    Debug::Log("PutModuleProcess: " + std::to_string(moduleId));
    auto* progress = FindModuleProgressById(moduleId);
    if (!progress)
        return Observable<std::string>::Throw(
            std::runtime_error("E90310502: No progress for module " + std::to_string(moduleId)));
    return _backend->Put(_backend->PutModuleProcessUrl(),
                         WebRequestHelper::Utf8(ModuleProcessBody(*progress)), _backend->JsonHeaders());
}

void CoreGameModel::PutUserFirstTimePlay(bool finished)
{
    PutUserProfileFlag(_backend->PutFirstTimePlayUrl(UserId(), finished));
}

void CoreGameModel::PutUserTermsAndPolicy(bool accept)
{
    PutUserProfileFlag(_backend->PutTermsAndPolicyUrl(EscapedUserId(), accept));
}

void CoreGameModel::PutUserProfileFlag(const std::string& url)
{
    _backend->Put(url, std::nullopt, _backend->JsonHeaders())
        .Subscribe(
            [url](const std::string& answer) {
                Debug::Log("Put user flag " + url + " success: \n " + answer);
            },
            [url](std::exception_ptr error) {
                Debug::LogError("Put user flag " + url + " fail: " + FailureText(error));
            });
}

} // namespace model

// ---- Settings and cache ----

namespace model {

namespace {

// Media of the basic information are named after the asset folder and the file, so two media
// called the same in different assets never share a file.
std::string MediaId(const std::string& url)
{
    auto name = ModuleContentParser::LocalMediaName(url);
    return name.empty() ? name : platform::Path::GetFileNameWithoutExtension(name);
}

void WriteMedia(const std::shared_ptr<ContentfulAsset>& asset, const std::string& folder,
                const MediaPlaceholders& media)
{
    if (!asset || !asset->Bytes())
        return;
    auto id = MediaId(asset->url);
    if (id.empty())
        return;
    if (auto status = asset->WriteFile(folder + "/", id, &media); !status)
        Debug::LogError("E90310101: Cannot write the medium " + id + ": " + status.error());
}

// The media records of the basic information, in listing order.
std::vector<std::shared_ptr<ContentfulAsset>>
BasicInfoRecords(UserProfile* profile, const std::vector<std::shared_ptr<ProgramData>>& programs)
{
    std::vector<std::shared_ptr<ContentfulAsset>> records;
    auto add = [&](std::shared_ptr<ContentfulAsset> asset) {
        if (asset && !asset->url.empty())
            records.push_back(std::move(asset));
    };
    if (profile) {
        if (auto& wrapper = profile->Company.PackageWrapperContentfulData)
            for (const auto& package : wrapper->Packages)
                if (package) {
                    add(package->ImageData());
                    add(package->IconData());
                }
        if (auto& ftx = profile->Company.FtxContentfulData; ftx && !profile->IsFirstTimePlay) {
            add(ftx->WelcomeSplashImageData());
            for (const auto& slide : ftx->ContextScreens)
                if (slide)
                    add(slide->ImageData());
        }
    }
    for (const auto& program : programs) {
        if (!program)
            continue;
        add(program->ImageData());
        for (const auto& module : program->Modules)
            if (module)
                add(module->IconData());
    }
    return records;
}

// The introductory task's media records, in listing order; context images get fresh records.
std::vector<std::shared_ptr<ContentfulAsset>> Task0Records(TaskItemModel* task)
{
    std::vector<std::shared_ptr<ContentfulAsset>> records;
    if (!task)
        return records;
    auto add = [&](std::shared_ptr<ContentfulAsset> asset) {
        if (asset && !asset->url.empty())
            records.push_back(std::move(asset));
    };
    if (!task->XmlChatmapperUrl.empty())
        add(task->XmlChatmapper());
    for (const auto& screen : task->ContextScreens)
        if (screen) {
            screen->InitAssets();
            add(screen->Image);
        }
    if (!task->FlashCardArchiveUrl.empty())
        add(task->FlashCardArchive());
    if (!task->XmlAnimationUrl.empty())
        add(task->XmlAnimation());
    if (!task->AudioArchiveUrl.empty())
        add(task->AudioArchive());
    return records;
}

} // namespace

std::string CoreGameModel::AssetsFolder() const
{
    return platform::Path::Combine(_modelFolder, kAssetsDirName);
}

void CoreGameModel::SetAssetProtocol(std::string protocol)
{
    _assetProtocol = protocol;
    _downloader->SetAssetProtocol(std::move(protocol));
}

bool CoreGameModel::HasCache() const
{
    return platform::File::Exists(platform::Path::Combine(_modelFolder, kCoreGameDataFile));
}

bool CoreGameModel::LoadFromCache()
{
    if (!HasCache())
        return false;
    auto path = platform::Path::Combine(_modelFolder, kCoreGameDataFile);
    auto cache = platform::ObjectGraphSerializer::Read<CoreGameCache>(path);
    if (!cache) {
        // A damaged or foreign file is no cache: the load goes on from the backend.
        Debug::LogWarning("W90310101: The core cache cannot be read; it is dropped");
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    _userProfile = std::make_shared<UserProfile>(std::move(cache->UserProfile));
    _programs = std::move(cache->TrainingPrograms);
    _task0 = std::move(cache->Task0);
    _currentModuleId = cache->CurrentModuleId;
    _currentTrainingSession = nullptr;
    _currentTrainingSessionId = cache->CurrentTrainingSessionId;
    _moduleGuidelines.clear();
    for (auto& set : cache->ModuleGuidelines)
        if (set)
            _moduleGuidelines[static_cast<int32_t>(set->ModuleId)] = set;
    currentGuidelinesVersion =
        cache->CurrentGuidelinesVersion == 1 ? GuidelinesVersion::Guidelines : GuidelinesVersion::Briefs;
    return true;
}

bool CoreGameModel::SaveData()
{
    CoreGameCache cache;
    for (const auto& [id, set] : _moduleGuidelines)
        cache.ModuleGuidelines.push_back(set);
    cache.CurrentGuidelinesVersion = static_cast<int32_t>(currentGuidelinesVersion);
    if (_userProfile)
        cache.UserProfile = *_userProfile;
    cache.TrainingPrograms = _programs;
    cache.Task0 = _task0;
    cache.UserSetting = _userSetting;
    cache.CurrentTrainingProgramId = _currentTrainingProgramId;
    cache.CurrentModuleId = _currentModuleId;
    cache.CurrentTrainingSessionId = _currentTrainingSessionId;
    auto status = platform::ObjectGraphSerializer::Write(
        platform::Path::Combine(_modelFolder, kCoreGameDataFile), cache);
    if (!status) {
        Debug::LogError("E90310102: Cannot write the core cache: " + status.error());
        return false;
    }
    return true;
}

// ---- Basic information ----

BasicInfoDTO CoreGameModel::ParseBasicInfo(const std::string& answer)
{
    BasicInfoDTO dto;
    if (auto status = platform::json::JsonRecord::Parse(answer, dto); !status)
        throw std::runtime_error("E90310103: The basic information cannot be read: " + status.error());
    return dto;
}

void CoreGameModel::LoadBasicData()
{
    Debug::Log("Load basic data");
    if (_basicInfoInFlight)
        return;
    _isBasicInfoDownloadDone = false;
    bool loaded = LoadFromCache();
    Debug::Log("TrainingModel.LoadDataOrDownload has Cache: " + std::string(loaded ? "True" : "False"));
    int32_t currentVersion = _userProfile ? _userProfile->Company.DataVersion : -1;
    _basicInfoInFlight = true;
    auto self = _weakFactory.GetWeakPtr();
    _backend->Get(_backend->GetBasicInfoUrl())
        .Subscribe(
            [self, loaded, currentVersion](const std::string& answer) {
                if (auto* model = self.Get())
                    model->OnBasicInfoAnswer(answer, loaded, currentVersion);
            },
            [self](std::exception_ptr error) {
                auto* model = self.Get();
                if (!model)
                    return;
                std::string text = engine::rx::ErrorMessage(error);
                if (auto web = engine::rx::ErrorAs<WebError>(error))
                    text = web->ToString();
                model->OnBasicInfoFailed(text);
            });
}

void CoreGameModel::OnBasicInfoFailed(const std::string& reason)
{
    _basicInfoInFlight = false;
    auto session = Session();
    if (!session)
        return;
    if (reason.find("Can not find user with external id") != std::string::npos) {
        Debug::LogError("E90310104: The backend does not know the trainee; signing out");
        session->OnUserLoggedOut();
        return;
    }
    // Everything else, a malformed answer included, is offered again: a sign-out here would
    // take the cache and its unsent work with it.
    auto self = _weakFactory.GetWeakPtr();
    session->OnDownloadFailed(DownloadFailure{DownloadFailureKind::BadAnswer, 0, "basic information"},
                              [self] {
                                  if (auto* model = self.Get())
                                      model->LoadBasicData();
                              });
}

void CoreGameModel::OnBasicInfoAnswer(const std::string& answer, bool loadedFromCache, int32_t cachedVersion)
{
    BasicInfoDTO dto;
    try {
        dto = ParseBasicInfo(answer);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        OnBasicInfoFailed(e.what());
        return;
    }
    if (loadedFromCache && dto.UserProfile.Company.DataVersion == cachedVersion) {
        OnLoadBasicDataDone();
        return;
    }
    if (cachedVersion != dto.UserProfile.Company.DataVersion) {
        if (auto session = Session())
            session->ResetPersistentData();
        ResumeableDownloader::ForgetAllDownloads();
        _media->Clear();
        _currentModuleId = -1;
        // The reset took the folder with the queue file; the queues are still here.
        SavePendingUploads();
    }
    DownloadBasicDataAssets(GetBasicInfoDTOAssetUrls(dto));
}

std::vector<std::string> CoreGameModel::GetBasicInfoDTOAssetUrls(const BasicInfoDTO& basicInfo)
{
    _userProfile = std::make_shared<UserProfile>(basicInfo.UserProfile);
    _programs = basicInfo.TrainingPrograms;
    _task0 = basicInfo.Task0;
    auto records = BasicInfoRecords(_userProfile.get(), _programs);
    // The task's records are listed by the URL they hold, so a context image with image-service
    // parameters is bound to the download made for it.
    for (auto& record : Task0Records(_task0.get()))
        records.push_back(std::move(record));
    std::vector<std::string> urls;
    for (const auto& record : records)
        if (std::find(urls.begin(), urls.end(), record->url) == urls.end())
            urls.push_back(record->url);
    for (const auto& url : urls)
        Debug::Log("Module asset url: " + url);
    return urls;
}

void CoreGameModel::DownloadBasicDataAssets(std::vector<std::string> urls)
{
    std::vector<Observable<WebRequestHelper::Request>> downloads;
    for (const auto& url : urls) {
        if (_media->GetExisting(_assetProtocol + url))
            continue;
        Debug::Log("Module assets : " + url);
        downloads.push_back(WebRequestHelper::GetRequest(_assetProtocol + url));
    }
    auto self = _weakFactory.GetWeakPtr();
    auto done = [self](const std::vector<WebRequestHelper::Request>& finished) {
        auto* model = self.Get();
        if (!model)
            return;
        model->ParseBasicInfoAssets(finished);
        model->OnLoadBasicDataDone();
    };
    if (downloads.empty()) {
        done({});
        return;
    }
    engine::rx::WhenAll(std::move(downloads)).Subscribe(done, [self](std::exception_ptr error) {
        if (auto* model = self.Get())
            model->OnBasicInfoFailed("A medium of the basic information: " + FailureText(error));
    });
}

void CoreGameModel::ParseBasicInfoAssets(
    const std::vector<std::shared_ptr<platform::http::WebRequest>>& downloads)
{
    auto records = BasicInfoRecords(_userProfile.get(), _programs);
    auto taskRecords = Task0Records(_task0.get());
    std::error_code ignored;
    std::filesystem::create_directories(_modelFolder, ignored);
    for (const auto& download : downloads) {
        if (!download)
            continue;
        std::string key = download->url();
        if (key.starts_with(_assetProtocol))
            key.erase(0, _assetProtocol.size());
        for (const auto& record : records)
            if (record->url == key) {
                record->SetData(*download);
                _media->Set(download->url(), record);
            }
        for (const auto& record : taskRecords)
            if (record->url == key) {
                record->SetData(*download);
                _media->Set(download->url(), record);
                WriteMedia(record, _modelFolder, *_media);
            }
    }
}

void CoreGameModel::OnLoadBasicDataDone()
{
    _basicInfoInFlight = false;
    _isBasicInfoDownloadDone = true;
    if (_userProfile && !_userProfile->CurrentLocale.empty()) {
        Debug::Log("Current language : " + _userProfile->CurrentLocale);
        if (auto session = Session())
            session->OnLoadLanguage(_userProfile->CurrentLocale);
    }
    Debug::Log("<b><color=green>Load basic data done!</color></b>");
    SaveBasicData();
}

bool CoreGameModel::SaveBasicData()
{
    Debug::Log("Save Basic info data");
    std::error_code ignored;
    std::filesystem::create_directories(_modelFolder, ignored);
    for (const auto& record : BasicInfoRecords(_userProfile.get(), _programs))
        WriteMedia(record, _modelFolder, *_media);
    auto bySortOrder = [](const auto& a, const auto& b) { return a->SortOrder < b->SortOrder; };
    for (const auto& program : _programs) {
        if (!program)
            continue;
        std::stable_sort(program->Modules.begin(), program->Modules.end(), bySortOrder);
        for (const auto& module : program->Modules)
            if (module)
                SaveGuidelinesData(*module);
    }
    if (_userProfile) {
        const auto& company = _userProfile->Company;
        _baseAssetUrl = !company.CustomAssetURLBase.empty() ? company.CustomAssetURLBase
                        : company.FtxContentfulData         ? company.FtxContentfulData->AssetURLBase
                                                            : std::string();
    }
    std::erase(_programs, nullptr);
    std::stable_sort(_programs.begin(), _programs.end(), bySortOrder);
    return SaveData();
}

void CoreGameModel::SaveGuidelinesData(const TrainingModuleData& module)
{
    if (_moduleGuidelines.contains(module.DatabaseId))
        return;
    auto set = std::make_shared<ModuleGuidelineData>();
    for (const auto& pdf : module.richPdfs) {
        if (!pdf)
            continue;
        currentGuidelinesVersion = GuidelinesVersion::Guidelines;
        set->EpisodeGuidelines.push_back(std::make_shared<EpisodeGuidelineData>(
            module.DatabaseId, pdf->richPdfContentfulId, pdf->pdfUrl, pdf->thumbnailUrl, pdf->customUrl));
    }
    set->ModuleId = module.DatabaseId;
    set->ModuleName = module.Name;
    _moduleGuidelines[module.DatabaseId] = set;
}

// ---- Module content ----

std::shared_ptr<TrainingModuleData> CoreGameModel::CurrentTrainingModule() const
{
    return _currentModuleId == -1 ? nullptr : FindModuleById(_currentModuleId);
}

bool CoreGameModel::IsDownloadCurrentModuleDone() const
{
    auto module = CurrentTrainingModule();
    return module && module->DownloadContentDone;
}

void CoreGameModel::DownloadOrLoadModuleV2(const std::shared_ptr<TrainingModuleData>& module)
{
    _currentModuleId = module ? module->DatabaseId : -1;
    if (!module)
        return;
    Debug::Log("Download module: " + std::to_string(module->DatabaseId));
    Debug::Log("Download module contentful id: " + module->ExtModuleId);
    if (module->DownloadContentDone) {
        Debug::Log("Current module already download, do not need call again");
        return;
    }
    if (_baseAssetUrl.empty() || module->Tag.empty())
        return;
    // The tag becomes part of the archive's path and of local file names.
    if (!ModuleContentParser::IsSafeName(module->Tag)) {
        ReportModuleFailure(module->DatabaseId, "the module's tag is not a plain name", false);
        return;
    }
    std::string url = _baseAssetUrl + "/" + _languageCode + "/" + module->Tag +
                      (module->IsCombined ? "-combined.zip" : ".zip");
    // The chain belongs to this module, whichever is current when its steps end.
    int32_t moduleId = module->DatabaseId;
    auto self = _weakFactory.GetWeakPtr();
    auto retry = [self, moduleId] {
        auto* model = self.Get();
        if (!model)
            return;
        if (auto target = model->FindModuleById(moduleId))
            model->DownloadOrLoadModuleV2(target);
    };
    auto extract = [self, moduleId]() {
        auto* model = self.Get();
        if (!model)
            return false;
        if (!model->DecompressZipAsset(model->_downloader->FilePath()))
            return false;
        model->ParseCombinedModuleAssets(moduleId);
        return true;
    };
    auto progress = [self](float fraction) {
        if (auto* model = self.Get(); model && model->OnNotifyDownloadModuleProgress)
            model->OnNotifyDownloadModuleProgress(fraction);
    };
    _downloader->Download(url, _modelFolder, retry, extract, progress);
}

bool CoreGameModel::DecompressZipAsset(const std::string& filePath)
{
    std::string error;
    auto zip = platform::ZipArchive::OpenFile(filePath, _archivePassword, &error);
    if (!zip) {
        Debug::LogError("E90310203: The module archive cannot be opened: " + error);
        return false;
    }
    auto result = zip->ExtractTo(AssetsFolder());
    for (const auto& refused : result.refused)
        Debug::LogWarning("W90310202: An archive entry was skipped: " + refused);
    if (!result.status) {
        Debug::LogError("E90310204: The module archive cannot be extracted: " + result.status.error());
        return false;
    }
    zip.reset();
    platform::File::Delete(filePath);
    return true;
}

void CoreGameModel::ParseCombinedModuleAssets(int32_t moduleId)
{
    auto module = FindModuleById(moduleId);
    if (!module)
        return;
    auto self = _weakFactory.GetWeakPtr();
    _backend->Get(_backend->GetCombinedModuleTrainingDataUrl(EscapedUserId(), moduleId))
        .Subscribe(
            [self, moduleId](const std::string& answer) {
                if (auto* model = self.Get())
                    model->ParseTrainingData(moduleId, answer);
            },
            [self, moduleId](std::exception_ptr error) {
                if (auto* model = self.Get())
                    model->ReportModuleFailure(moduleId, "training data: " + FailureText(error), true);
            });
}

void CoreGameModel::ReportModuleFailure(int32_t moduleId, const std::string& reason, bool reparseOnly)
{
    Debug::LogError("E90310205: Module " + std::to_string(moduleId) + " cannot be loaded: " + reason);
    auto session = Session();
    if (!session)
        return;
    auto self = _weakFactory.GetWeakPtr();
    session->OnDownloadFailed(DownloadFailure{DownloadFailureKind::BadAnswer, 0, reason},
                              [self, moduleId, reparseOnly] {
                                  auto* model = self.Get();
                                  if (!model)
                                      return;
                                  if (reparseOnly)
                                      model->ParseCombinedModuleAssets(moduleId);
                              });
}

void CoreGameModel::ParseTrainingData(int32_t moduleId, const std::string& answer)
{
    auto module = FindModuleById(moduleId);
    if (!module)
        return; // the programmes were replaced meanwhile: nothing to fill
    try {
        auto tree = ModuleContentParser::ParseJson(answer, "The training data");
        if (!tree.is_object() || !tree.contains("elx"))
            throw std::runtime_error("E90310206: The training data has no module content");
        const auto& elx = tree["elx"];
        auto mapping = ModuleContentParser::MappingInfo(*module, elx);

        nlohmann::json content = elx;
        bool fromFile = false;
        if (platform::Path::IsSafeComponent(module->ExtModuleId + ".json")) {
            auto file = platform::Path::Combine(AssetsFolder(), module->ExtModuleId + ".json");
            if (platform::File::Exists(file)) {
                auto text = platform::File::ReadAllText(file);
                if (!text)
                    throw std::runtime_error("E90310207: The module content file cannot be read");
                content = ModuleContentParser::ParseJson(*text, "The module content file");
                fromFile = true;
            }
        }
        auto contentId = ModuleContentParser::ContentModuleId(content);
        if (!mapping.contains(contentId))
            throw std::runtime_error(contentId + " is invalid id");

        auto games = ModuleContentParser::ReadGames(content, mapping);
        ModuleContentParser::AssetDict assets;
        auto add = [&](const std::shared_ptr<ContentfulAsset>& asset) {
            if (asset && !asset->url.empty())
                assets[asset->url].push_back(asset);
        };
        if (currentGuidelinesVersion == GuidelinesVersion::Briefs)
            for (const auto& brief : module->Briefs)
                add(brief);
        if (auto video = module->VideoData(); video && !video->url.empty()) {
            add(video);
            add(module->EndingImageData());
        }
        for (const auto& game : games)
            for (const auto& asset : game->GetContentfulAssets())
                add(asset);
        ModuleContentParser::BindMedia(assets, AssetsFolder(), *_media);

        std::shared_ptr<MissionsModel> missions;
        if (!fromFile && tree.contains("alx") && tree["alx"].is_array()) {
            missions = std::make_shared<MissionsModel>(_dataFolder, module->Tag + "-ALX.zarvo");
            if (auto status = platform::json::JsonRecord::ReadValue(tree["alx"], missions->listMissionModel);
                !status)
                throw std::runtime_error("E90310208: The missions cannot be read: " + status.error());
            ModuleContentParser::AssetDict missionAssets;
            for (const auto& mission : missions->listMissionModel) {
                if (!mission)
                    continue;
                if (!mission->ShortDescriptionImageUrl.empty())
                    if (auto background = mission->BackgroundImageData())
                        missionAssets[background->url].push_back(background);
                for (const auto& task : mission->tasks)
                    for (const auto& record : Task0Records(task.get()))
                        missionAssets[record->url].push_back(record);
            }
            ModuleContentParser::BindMedia(missionAssets, missions->MissionsDirPath, *_media);
        }

        module->TrainingSessions = ModuleContentParser::GroupIntoSessions(games);
        if (missions)
            module->MissionsModel = std::move(missions);
        module->DownloadContentDone = true;
        Debug::Log("<b><color=green> Download module: " + module->Name + " done!</color></b>");
        SaveData();
    } catch (const std::exception& e) {
        ReportModuleFailure(moduleId, e.what(), true);
    }
}

} // namespace model

// ---- Profile, language and selection ----

namespace model {

bool CoreGameModel::ChangeLanguage(const std::string& languageCode)
{
    if (languageCode.empty()) {
        Debug::LogError("Invalid language code!");
        return false;
    }
    if (!_userProfile || languageCode == _userProfile->CurrentLocale)
        return false;
    const auto& locales = _userProfile->AvailableLocales;
    if (std::find(locales.begin(), locales.end(), languageCode) == locales.end())
        return false;
    _userProfile->CurrentLocale = languageCode;
    return true;
}

void CoreGameModel::SetCurrentTrainingModule(const std::shared_ptr<TrainingModuleData>& module)
{
    _currentModuleId = module ? module->DatabaseId : -1;
}

std::shared_ptr<TrainingSessionData> CoreGameModel::CurrentTrainingSession()
{
    if (_currentTrainingSession)
        return _currentTrainingSession;
    auto module = CurrentTrainingModule();
    if (!module)
        return nullptr;
    for (const auto& session : module->TrainingSessions)
        if (session && session->DatabaseId == _currentTrainingSessionId)
            return _currentTrainingSession = session;
    return nullptr;
}

void CoreGameModel::SetCurrentTrainingSession(const std::shared_ptr<TrainingSessionData>& session)
{
    _currentTrainingSession = session;
    if (session)
        _currentTrainingSessionId = session->DatabaseId;
}

int32_t CoreGameModel::GetCurrentTrainingSessionIndex()
{
    auto module = CurrentTrainingModule();
    auto session = CurrentTrainingSession();
    if (!module || !session)
        return -1;
    auto it = std::find(module->TrainingSessions.begin(), module->TrainingSessions.end(), session);
    return it == module->TrainingSessions.end() ? -1
                                                : static_cast<int32_t>(it - module->TrainingSessions.begin());
}

int32_t CoreGameModel::GetTrainingSessionIndex(int32_t sessionId) const
{
    auto module = CurrentTrainingModule();
    if (module)
        for (size_t i = 0; i < module->TrainingSessions.size(); ++i)
            if (module->TrainingSessions[i] && module->TrainingSessions[i]->DatabaseId == sessionId)
                return static_cast<int32_t>(i);
    Debug::LogError("The module: " + (module ? module->Name : std::string()) +
                    " did not have the session with id: " + std::to_string(sessionId));
    return -1;
}

std::shared_ptr<ProgramData> CoreGameModel::FindProgramById(int64_t id, bool logMissing) const
{
    for (const auto& program : _programs)
        if (program && program->DatabaseId == id)
            return program;
    if (logMissing)
        Debug::LogError("The program id " + std::to_string(id) + " is invalid");
    return nullptr;
}

std::shared_ptr<TrainingModuleData>
CoreGameModel::FindModuleByContentfulId(const std::string& contentfulId) const
{
    for (const auto& program : _programs)
        for (const auto& module : program->Modules)
            if (module && module->ExtModuleId == contentfulId)
                return module;
    return nullptr;
}

std::shared_ptr<GameData> CoreGameModel::FindGameDataById(int64_t gameId) const
{
    auto session = FindSessionDataByGameId(gameId);
    if (!session)
        return nullptr;
    for (const auto& game : session->Games)
        if (game && game->DatabaseId == gameId)
            return game;
    return nullptr;
}

std::shared_ptr<TrainingSessionData> CoreGameModel::FindSessionDataByGameId(int64_t gameId) const
{
    auto module = CurrentTrainingModule();
    if (!module)
        return nullptr;
    for (const auto& session : module->TrainingSessions)
        if (session)
            for (const auto& game : session->Games)
                if (game && game->DatabaseId == gameId)
                    return session;
    return nullptr;
}

std::shared_ptr<ModuleGuidelineData> CoreGameModel::GetModuleGuidelines(int32_t moduleId) const
{
    auto it = _moduleGuidelines.find(moduleId);
    return it == _moduleGuidelines.end() ? nullptr : it->second;
}

} // namespace model

// ---- Package subscriptions ----

namespace model {

namespace {

PackageSubscriptionData ParseSubscription(const std::string& answer)
{
    PackageSubscriptionData record;
    if (auto status = platform::json::JsonRecord::Parse(answer, record); !status)
        throw std::runtime_error("E90310503: The package answer cannot be read: " + status.error());
    return record;
}

PackageSubscriptionData* FindPackage(std::optional<std::vector<PackageSubscriptionData>>& known,
                                     const std::string& packageId)
{
    if (!known)
        return nullptr;
    for (auto& record : *known)
        if (record.PackageId == packageId)
            return &record;
    return nullptr;
}

} // namespace

Observable<std::string> CoreGameModel::GetPackageSubscriptions()
{
    auto self = _weakFactory.GetWeakPtr();
    return _backend->Get(_backend->GetPackageSubscriptionsUrl(EscapedUserId()))
        .Select([self](const std::string& answer) {
            std::vector<PackageSubscriptionData> records;
            if (auto status = platform::json::JsonRecord::ReadValue(
                    ModuleContentParser::ParseJson(answer, "The packages"), records);
                !status)
                throw std::runtime_error("E90310504: The package list cannot be read: " + status.error());
            if (auto* model = self.Get())
                model->_packageSubscriptions = std::move(records);
            return answer;
        });
}

Observable<std::string> CoreGameModel::PostPackageSubscription(const std::string& packageExternalId,
                                                               bool isInterested)
{
    Debug::Log("PostPackageSubscription");
    auto self = _weakFactory.GetWeakPtr();
    // The facility refuses an empty POST body, so a placeholder goes.
    return _backend
        ->Post(_backend->PostPackageSubscriptionsUrl(EscapedUserId(), packageExternalId, isInterested),
               WebRequestHelper::Utf8("fakeData"), _backend->AuthorizationHeader())
        .Select([self](const std::string& answer) {
            auto record = ParseSubscription(answer);
            if (auto* model = self.Get()) {
                auto& known = model->_packageSubscriptions;
                // One record per package: the sync may have listed it already.
                if (auto* existing = FindPackage(known, record.PackageId))
                    *existing = record;
                else {
                    if (!known)
                        known.emplace();
                    known->push_back(record);
                }
            }
            return answer;
        });
}

Observable<std::string> CoreGameModel::PutPackageSubscription(const std::string& packageExternalId,
                                                              bool isInterested)
{
    auto headers = _backend->AuthorizationHeader();
    headers.emplace_back("Content-Type", "application/json");
    headers.emplace_back("Content-Length", "0");
    auto self = _weakFactory.GetWeakPtr();
    return _backend
        ->Put(_backend->PutPackageSubscriptionsUrl(EscapedUserId(), packageExternalId, isInterested),
              std::nullopt, headers)
        .Select([self](const std::string& answer) {
            auto record = ParseSubscription(answer);
            if (auto* model = self.Get())
                if (auto* existing = FindPackage(model->_packageSubscriptions, record.PackageId))
                    existing->IsPackageInterested = record.IsPackageInterested;
            return answer;
        });
}

void CoreGameModel::SyncProgramSubscriptions(
    const std::vector<PackageSubscriptionData>& packageSubscriptionsNeedToCheck)
{
    std::vector<PackageSubscriptionData> changed;
    std::vector<PackageSubscriptionData> added;
    for (const auto& given : packageSubscriptionsNeedToCheck) {
        if (auto* known = FindPackage(_packageSubscriptions, given.PackageId)) {
            if (known->IsPackageInterested != given.IsPackageInterested) {
                known->IsPackageInterested = given.IsPackageInterested;
                changed.push_back(given);
            }
            continue;
        }
        added.push_back(given);
        if (_packageSubscriptions)
            _packageSubscriptions->push_back(given);
    }
    std::vector<Observable<std::string>> requests;
    for (const auto& record : changed)
        requests.push_back(PutPackageSubscription(record.PackageId, record.IsPackageInterested));
    for (const auto& record : added)
        requests.push_back(PostPackageSubscription(record.PackageId, record.IsPackageInterested));
    if (requests.empty())
        return;
    engine::rx::WhenAll(std::move(requests))
        .Subscribe([](const std::vector<std::string>&) { Debug::Log("Sync subscription done"); },
                   [](std::exception_ptr error) {
                       Debug::LogError("E90310505: Sync subscription failed: " + FailureText(error));
                   });
}

// ---- Guideline view states and files ----

std::string CoreGameModel::GuidelineFolder() const
{
    return platform::Path::Combine(_dataFolder, "guidelines");
}

std::string CoreGameModel::MediaRequestUrl(const std::string& url) const
{
    return url.starts_with("//") ? _assetProtocol + url : url;
}

Observable<std::string> CoreGameModel::GetGuidelineStatusesData()
{
    return _backend->Get(_backend->GetGuidelineStatusesUrl(EscapedUserId()));
}

Observable<std::string> CoreGameModel::PostGuidelineHasChanged(const GuidelineStatusesData& data)
{
    return _backend->Post(_backend->PostGuidelinesIsChangeUrl(), JsonBody(data), _backend->JsonHeaders());
}

void CoreGameModel::PutGuidelineViewStateIsChange(const GuidelineStatusesData& data)
{
    _backend->Put(_backend->PutGuidelineViewStateUrl(), JsonBody(data), _backend->JsonHeaders())
        .Subscribe([](const std::string&) { Debug::Log("Finished put Guideline View State"); },
                   [](std::exception_ptr error) {
                       Debug::LogError("E90310506: Put Guideline View State failed: " + FailureText(error));
                   });
}

void CoreGameModel::OnPutGuidelineViewState(EpisodeGuidelineData& episodeGuideline)
{
    GuidelineStatusesData record;
    record.moduleId = static_cast<int32_t>(episodeGuideline.ModuleId);
    record.extUserId = UserId();
    record.guideLineExternalId = episodeGuideline.RichPdfContentfulId;
    record.isView = episodeGuideline.IsView;
    if (episodeGuideline.HasCreatedOnDashboard) {
        PutGuidelineViewStateIsChange(record);
        return;
    }
    auto self = _weakFactory.GetWeakPtr();
    std::string moduleContentId = episodeGuideline.RichPdfContentfulId;
    int64_t moduleId = episodeGuideline.ModuleId;
    PostGuidelineHasChanged(record).Subscribe(
        [self, moduleContentId, moduleId](const std::string&) {
            Debug::Log("Finished Post Guideline View State");
            auto* model = self.Get();
            if (!model)
                return;
            // The set may have been replaced meanwhile; the flag goes on the record kept now.
            if (auto set = model->GetModuleGuidelines(static_cast<int32_t>(moduleId)))
                for (const auto& guideline : set->EpisodeGuidelines)
                    if (guideline && guideline->RichPdfContentfulId == moduleContentId)
                        guideline->HasCreatedOnDashboard = true;
        },
        [](std::exception_ptr error) {
            Debug::LogError("E90310507: Post Guideline View State failed: " + FailureText(error));
        });
}

Observable<WebRequestHelperRequest>
CoreGameModel::OnDownloadPDFGuidelineData(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline)
{
    if (!gameGuideline || !gameGuideline->PDFContentData || gameGuideline->PDFContentData->url.empty())
        return Observable<WebRequestHelperRequest>::Throw(
            std::runtime_error("E90310508: The guideline has no PDF"));
    engine::rx::AsyncSubject<WebRequestHelperRequest> result;
    auto self = _weakFactory.GetWeakPtr();
    std::weak_ptr<EpisodeGuidelineData> weakGuideline = gameGuideline;
    WebRequestHelper::GetRequest(MediaRequestUrl(gameGuideline->PDFContentData->url))
        .Subscribe(
            [self, gameGuideline, result](const WebRequestHelperRequest& download) {
                auto* model = self.Get();
                if (model) {
                    gameGuideline->PDFContentData->SetData(*download);
                    if (!gameGuideline->IsView) {
                        gameGuideline->IsView = true;
                        model->OnPutGuidelineViewState(*gameGuideline);
                    }
                    model->OnSaveGuidelinesData(gameGuideline, true);
                }
                result.OnNext(download);
                result.OnCompleted();
            },
            [self, weakGuideline, result](std::exception_ptr error) {
                auto* model = self.Get();
                auto guideline = weakGuideline.lock();
                if (model && guideline)
                    if (auto session = model->Session())
                        session->OnDownloadFailed(
                            DownloadFailure{DownloadFailureKind::Connection, 0,
                                            "Error download guideline PDF contentfulID: " +
                                                guideline->PDFContentData->ContentfulId},
                            [self, weakGuideline] {
                                auto* m = self.Get();
                                auto g = weakGuideline.lock();
                                if (m && g)
                                    m->OnDownloadPDFGuidelineData(g);
                            });
                result.OnError(error);
            });
    return result.AsObservable();
}

Observable<std::vector<WebRequestHelperRequest>>
CoreGameModel::OnDownloadCurrentModuleThumbnailGuidelineData()
{
    auto module = CurrentTrainingModule();
    auto set = module ? GetModuleGuidelines(module->DatabaseId) : nullptr;
    if (!set)
        return Observable<std::vector<WebRequestHelperRequest>>::Throw(
            std::runtime_error("E90310509: The current module has no guideline set"));
    std::vector<std::shared_ptr<EpisodeGuidelineData>> guidelines;
    std::vector<Observable<WebRequestHelperRequest>> downloads;
    for (const auto& guideline : set->EpisodeGuidelines)
        if (guideline && guideline->ThumbnailData && !guideline->ThumbnailData->url.empty()) {
            guidelines.push_back(guideline);
            downloads.push_back(WebRequestHelper::GetRequest(MediaRequestUrl(guideline->ThumbnailData->url)));
        }
    engine::rx::AsyncSubject<std::vector<WebRequestHelperRequest>> result;
    auto self = _weakFactory.GetWeakPtr();
    engine::rx::WhenAll(std::move(downloads))
        .Subscribe(
            [self, guidelines, result](const std::vector<WebRequestHelperRequest>& finished) {
                if (auto* model = self.Get())
                    for (size_t i = 0; i < finished.size() && i < guidelines.size(); ++i) {
                        Debug::Log("OnFinishedLoadThumbnailGuideline guidelineAsset: " +
                                   guidelines[i]->RichPdfContentfulId +
                                   " URL: " + guidelines[i]->ThumbnailData->url);
                        guidelines[i]->ThumbnailData->SetData(*finished[i]);
                        model->OnSaveGuidelinesData(guidelines[i], false);
                    }
                result.OnNext(finished);
                result.OnCompleted();
            },
            [self, result](std::exception_ptr error) {
                if (auto* model = self.Get())
                    if (auto session = model->Session())
                        session->OnDownloadFailed(DownloadFailure{DownloadFailureKind::Connection, 0,
                                                                  "Error download guideline thumbnail"},
                                                  [self] {
                                                      if (auto* m = self.Get())
                                                          m->OnDownloadCurrentModuleThumbnailGuidelineData();
                                                  });
                result.OnError(error);
            });
    return result.AsObservable();
}

void CoreGameModel::OnSaveGuidelinesData(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline,
                                         bool isPDF)
{
    if (!gameGuideline)
        return;
    std::error_code ignored;
    std::filesystem::create_directories(GuidelineFolder(), ignored);
    WriteMedia(isPDF ? gameGuideline->PDFContentData : gameGuideline->ThumbnailData, GuidelineFolder(),
               *_media);
    SaveData();
}

} // namespace model
