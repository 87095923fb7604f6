#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "model/ModuleContentParser.h"
#include "model/PendingUploads.h"
#include "model/content/MediaPlaceholders.h"
#include "model/download/ResumeableDownloader.h"
#include "model/ports/Backend.h"
#include "model/ports/CoreGameSession.h"
#include "model/records/BasicInfoDTO.h"
#include "model/records/GuidelineStatusesData.h"
#include "model/records/ModuleGuidelineData.h"
#include "model/records/PackageSubscriptionData.h"
#include "model/records/ProgramData.h"
#include "model/records/UserProfile.h"
#include "model/records/UserProgress.h"
#include "model/records/UserSetting.h"
#include "platform/http/WebRequest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {

using WebRequestHelperRequest = std::shared_ptr<platform::http::WebRequest>;

// The central data model: the trainee's profile and programmes, the progress fetched from the
// backend, and what the trainee produces on its way back (scores, helpfulness answers,
// module-process and profile flags). Main loop only.
class CoreGameModel {
public:
    // The file the score and helpfulness queues are kept in, below the model folder.
    static constexpr const char* kPendingUploadsFile = "pendingUploads.zarvo";

    // `dataFolder` is the application's data folder; the model keeps its files in
    // "{dataFolder}/combinedModules/". The queues left by an earlier run are loaded at once. The
    // model starts the session's media map empty.
    CoreGameModel(std::string dataFolder, std::weak_ptr<CoreGameSession> session,
                  std::shared_ptr<const Backend> backend);
    CoreGameModel(const CoreGameModel&) = delete;
    CoreGameModel& operator=(const CoreGameModel&) = delete;

    // The cache file of profile and content, below the model folder.
    static constexpr const char* kCoreGameDataFile = "coreGame.zarvo";
    static constexpr const char* kAssetsDirName = "Assets";
    enum class GuidelinesVersion : int32_t { Briefs = 0, Guidelines = 1 };

    const std::string& ModelFolder() const { return _modelFolder; }
    // The session's media map, which the other models of the session share.
    const std::shared_ptr<MediaPlaceholders>& Media() const { return _media; }
    // The backend port the model was given, for the session's other models.
    const std::shared_ptr<const Backend>& BackendPort() const { return _backend; }
    std::string AssetsFolder() const;

    // Settings: the scheme put in front of scheme-relative media URLs, the content-archive
    // password (never logged) and the language code of the loaded culture ("en-US").
    void SetAssetProtocol(std::string protocol);
    void SetArchivePassword(std::string password) { _archivePassword = std::move(password); }
    void SetLanguageCode(std::string code) { _languageCode = std::move(code); }

    // ---- Cache ----
    bool HasCache() const;
    // False without a readable cache; a damaged file counts as none.
    bool LoadFromCache();
    // The real result; a failure is logged at error level.
    bool SaveData();

    // ---- Basic information ----
    // The start-up load: cache first, then the answer; an unchanged data version keeps the cache.
    void LoadBasicData();
    bool IsBasicInfoDownloadDone() const { return _isBasicInfoDownloadDone; }
    void ResetDownloadFlag() { _isBasicInfoDownloadDone = false; }
    // Throws std::runtime_error for an answer that is not the basic information.
    static BasicInfoDTO ParseBasicInfo(const std::string& answer);
    // Takes the answer's profile, programmes and introductory task and lists their media URLs.
    std::vector<std::string> GetBasicInfoDTOAssetUrls(const BasicInfoDTO& basicInfo);
    // The archive base: the company's own, else the first-time content's.
    const std::string& BaseAssetUrl() const { return _baseAssetUrl; }
    const std::shared_ptr<TaskItemModel>& Task0() const { return _task0; }
    const std::map<int32_t, std::shared_ptr<ModuleGuidelineData>>& GetGuidelines() const
    {
        return _moduleGuidelines;
    }
    GuidelinesVersion currentGuidelinesVersion{GuidelinesVersion::Briefs};

    // ---- Profile, language and selection ----
    CompanyData* GetCompanyData() const { return _userProfile ? &_userProfile->Company : nullptr; }
    ::UserSetting& UserSetting() { return _userSetting; }
    // True when the code is one of the profile's locales and not the current one, which it becomes.
    bool ChangeLanguage(const std::string& languageCode);
    void SetCurrentTrainingModule(const std::shared_ptr<TrainingModuleData>& module);
    std::shared_ptr<TrainingSessionData> CurrentTrainingSession();
    void SetCurrentTrainingSession(const std::shared_ptr<TrainingSessionData>& session);
    int32_t GetCurrentTrainingSessionIndex();
    int32_t GetTrainingSessionIndex(int32_t sessionId) const;
    std::shared_ptr<ProgramData> CurrentTrainingProgram() const
    {
        return FindProgramById(_currentTrainingProgramId, false);
    }
    void SetCurrentTrainingProgram(const std::shared_ptr<ProgramData>& program)
    {
        _currentTrainingProgramId = program ? program->DatabaseId : 0;
    }
    const std::shared_ptr<GameData>& CurrentGameData() const { return _currentGame; }
    void SetCurrentTrainingGame(std::shared_ptr<GameData> game) { _currentGame = std::move(game); }
    const std::shared_ptr<TaskItemModel>& CurrentTask() const { return _currentTask; }
    void SetCurrentTask(std::shared_ptr<TaskItemModel> task) { _currentTask = std::move(task); }
    void SetTask0(std::shared_ptr<TaskItemModel> task) { _task0 = std::move(task); }
    std::shared_ptr<ProgramData> FindProgramById(int64_t id, bool logMissing = true) const;
    std::shared_ptr<TrainingModuleData> FindModuleByContentfulId(const std::string& contentfulId) const;
    // Among the current module's sessions.
    std::shared_ptr<GameData> FindGameDataById(int64_t gameId) const;
    std::shared_ptr<TrainingSessionData> FindSessionDataByGameId(int64_t gameId) const;
    // None when the module has no set yet.
    std::shared_ptr<ModuleGuidelineData> GetModuleGuidelines(int32_t moduleId) const;

    // ---- Module content ----
    // Makes the module current and, unless its content is done, downloads, extracts and parses it.
    void DownloadOrLoadModuleV2(const std::shared_ptr<TrainingModuleData>& module);
    std::shared_ptr<TrainingModuleData> CurrentTrainingModule() const;
    int32_t CurrentModuleId() const { return _currentModuleId; }
    bool IsDownloadCurrentModuleDone() const;
    ResumeableDownloader& Downloader() { return *_downloader; }
    // Fetches the training data and parses the module whose archive is extracted.
    void ParseCombinedModuleAssets(int32_t moduleId);
    // Module download progress, 0 to 1.
    std::function<void(float)> OnNotifyDownloadModuleProgress;

    // Profile and content, as the basic-information load sets them.
    const std::shared_ptr<UserProfile>& GetUserProfile() const { return _userProfile; }
    void SetUserProfile(std::shared_ptr<UserProfile> profile) { _userProfile = std::move(profile); }
    const std::vector<std::shared_ptr<ProgramData>>& Programs() const { return _programs; }
    void SetPrograms(std::vector<std::shared_ptr<ProgramData>> programs) { _programs = std::move(programs); }
    // The session being played; helpfulness answers carry its id.
    int32_t CurrentTrainingSessionId() const { return _currentTrainingSessionId; }
    void SetCurrentTrainingSessionId(int32_t id) { _currentTrainingSessionId = id; }

    // Content lookups.
    std::shared_ptr<TrainingSessionData> FindSessionDataById(int64_t sessionId) const;
    std::shared_ptr<TrainingModuleData> FindModuleDataBySession(const TrainingSessionData& session) const;
    std::shared_ptr<TrainingModuleData> FindModuleById(int64_t moduleId) const;

    // Progress.
    const UserProgress& GetUserProgress() const { return _userProgress; }
    // Fetches, reports what became completed, holds and delivers the new progress. The work runs
    // for a subscriber; a failure changes nothing.
    engine::rx::Observable<UserProgress> RefreshTrainingProgress();
    // Throws std::runtime_error for an answer that is not a progress record.
    static UserProgress ParseUserProgress(const std::string& userProgressResponse);
    const UserProgress& SyncJustCompletedProgress(UserProgress newUserProgress);
    ModuleProgress* FindModuleProgressById(int64_t moduleId);
    GameProgress* FindGameProgressById(int64_t gameId);
    // -1 when no module's progress holds the game.
    int64_t FindModuleIdByGameId(int64_t gameId) const;

    // Scores: queued, kept on disk at every change, and posted as one batch.
    void SyncScores(const std::vector<GameScore>& userScores = {});
    engine::rx::Observable<std::string> PostScores(const std::vector<GameScore>& scores) const;
    const std::vector<GameScore>& WaitingToPostScores() const { return _pending.WaitingScores; }

    // Helpfulness answers: 1 helpful, 2 not helpful; one request per answer.
    void AddUserFeedback(int32_t useful, const std::string& externalGameId);
    void SyncUserfeedbacks();
    engine::rx::Observable<std::string> PostUserFeedbacks(const UserFeedbackData& feedbackData) const;
    const std::vector<UserFeedbackData>& WaitingToPostUserFeedbacks() const
    {
        return _pending.WaitingFeedbacks;
    }

    // Both queues, at the end of a start-up load.
    void OnSyncData();

    // Module-process flags; the module must have a progress record (an error stream otherwise).
    engine::rx::Observable<std::string> PostModuleProcess(int64_t moduleId, bool playedTrailer);
    engine::rx::Observable<std::string> PutModuleProcess(int64_t moduleId);
    // The body both requests carry, one member per line.
    std::string ModuleProcessBody(const ModuleProgress& progress) const;

    // Profile flags: a bodiless PUT with the JSON headers; the answer is only logged.
    void PutUserFirstTimePlay(bool finished);
    void PutUserTermsAndPolicy(bool accept);
    void PutUserProfileFlag(const std::string& url);

    // ---- Package subscriptions (memory only; none until fetched) ----
    const std::optional<std::vector<PackageSubscriptionData>>& PackageSubscriptions() const
    {
        return _packageSubscriptions;
    }
    // Replaces the known list with the answer's, for the subscriber.
    engine::rx::Observable<std::string> GetPackageSubscriptions();
    engine::rx::Observable<std::string> PostPackageSubscription(const std::string& packageExternalId,
                                                                bool isInterested);
    engine::rx::Observable<std::string> PutPackageSubscription(const std::string& packageExternalId,
                                                               bool isInterested);
    // Sends what the package screen changed: updates for known packages, creations for new ones.
    void
    SyncProgramSubscriptions(const std::vector<PackageSubscriptionData>& packageSubscriptionsNeedToCheck);

    // ---- Guideline view states and files ----
    std::string GuidelineFolder() const;
    engine::rx::Observable<std::string> GetGuidelineStatusesData();
    engine::rx::Observable<std::string> PostGuidelineHasChanged(const GuidelineStatusesData& data);
    void PutGuidelineViewStateIsChange(const GuidelineStatusesData& data);
    // Creation until the backend holds the record, then updates.
    void OnPutGuidelineViewState(EpisodeGuidelineData& episodeGuideline);
    // Downloads the PDF, marks it viewed, writes it and saves; the stream delivers the download
    // after that. A failure goes to the download-error route with a retry.
    engine::rx::Observable<WebRequestHelperRequest>
    OnDownloadPDFGuidelineData(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline);
    // The thumbnails of the current module's guideline set, all at once.
    engine::rx::Observable<std::vector<WebRequestHelperRequest>>
    OnDownloadCurrentModuleThumbnailGuidelineData();

private:
    void SavePendingUploads();
    void OnSaveGuidelinesData(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline, bool isPDF);
    // The URL a raw download asks for: scheme-relative URLs get the asset protocol.
    std::string MediaRequestUrl(const std::string& url) const;
    void OnBasicInfoAnswer(const std::string& answer, bool loadedFromCache, int32_t cachedVersion);
    void DownloadBasicDataAssets(std::vector<std::string> urls);
    void ParseBasicInfoAssets(const std::vector<std::shared_ptr<platform::http::WebRequest>>& downloads);
    void OnLoadBasicDataDone();
    bool SaveBasicData();
    void SaveGuidelinesData(const TrainingModuleData& module);
    void OnBasicInfoFailed(const std::string& reason);
    bool DecompressZipAsset(const std::string& filePath);
    void ParseTrainingData(int32_t moduleId, const std::string& answer);
    void ReportModuleFailure(int32_t moduleId, const std::string& reason, bool reparseOnly);
    std::string UserId() const;
    std::string EscapedUserId() const;
    std::shared_ptr<CoreGameSession> Session() const { return _session.lock(); }

    std::string _dataFolder;
    std::string _modelFolder;
    std::string _assetProtocol;
    std::string _archivePassword;
    std::string _languageCode{"en-US"};
    std::string _baseAssetUrl;
    bool _isBasicInfoDownloadDone{false};
    bool _basicInfoInFlight{false};
    std::shared_ptr<TaskItemModel> _task0;
    ::UserSetting _userSetting;
    std::shared_ptr<TrainingSessionData> _currentTrainingSession;
    std::shared_ptr<GameData> _currentGame;
    std::shared_ptr<TaskItemModel> _currentTask;
    std::map<int32_t, std::shared_ptr<ModuleGuidelineData>> _moduleGuidelines;
    int32_t _currentModuleId{-1};
    int32_t _currentTrainingProgramId{0};
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<const Backend> _backend;
    std::shared_ptr<MediaPlaceholders> _media{std::make_shared<MediaPlaceholders>()};
    std::unique_ptr<ResumeableDownloader> _downloader;
    std::optional<std::vector<PackageSubscriptionData>> _packageSubscriptions;
    std::shared_ptr<UserProfile> _userProfile;
    std::vector<std::shared_ptr<ProgramData>> _programs;
    int32_t _currentTrainingSessionId{0};
    UserProgress _userProgress;
    bool _hasUserProgress{false};
    PendingUploads _pending;
    // Stream callbacks hold it weakly, so an answer after the model went is dropped.
    engine::WeakFactory<CoreGameModel> _weakFactory{this};
};

} // namespace model
