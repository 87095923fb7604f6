#pragma once

#include "engine/rx/Rx.h"
#include "model/ModuleContentParser.h"
#include "model/PendingUploads.h"
#include "model/content/MediaPlaceholders.h"
#include "model/core/BasicInformation.h"
#include "model/core/CoreContent.h"
#include "model/core/CoreGameStore.h"
#include "model/core/CoreSettings.h"
#include "model/core/GuidelineFiles.h"
#include "model/core/ModuleContent.h"
#include "model/core/PackageSubscriptions.h"
#include "model/core/ProcessFlags.h"
#include "model/core/TrainingProgress.h"
#include "model/core/UploadQueues.h"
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
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {

using WebRequestHelperRequest = std::shared_ptr<platform::http::WebRequest>;

// The central data model: the trainee's profile and programmes, the progress fetched from the
// backend, and what the trainee produces on its way back (scores, helpfulness answers,
// module-process and profile flags). It owns the session's media map and forwards to its parts
// in model/core/, one per concern. Main loop only.
class CoreGameModel {
public:
    using GuidelinesVersion = model::GuidelinesVersion;

    // The cache file of profile and content, below the model folder.
    static constexpr const char* kCoreGameDataFile = CoreGameStore::kFileName;
    static constexpr const char* kAssetsDirName = CoreSettings::kAssetsDirName;

    // `dataFolder` is the application's data folder; the model keeps its files in
    // "{dataFolder}/combinedModules/", and the trainee's upload queues in the folder of
    // TraineeQueueFiles, taken up as soon as a profile names the trainee. The model starts the
    // session's media map empty.
    CoreGameModel(std::string dataFolder, std::weak_ptr<CoreGameSession> session,
                  std::shared_ptr<const Backend> backend);
    CoreGameModel(const CoreGameModel&) = delete;
    CoreGameModel& operator=(const CoreGameModel&) = delete;

    const std::string& ModelFolder() const { return _settings.modelFolder; }
    std::string AssetsFolder() const { return _settings.AssetsFolder(); }
    // The session's media map, which the other models of the session share.
    const std::shared_ptr<MediaPlaceholders>& Media() const { return _media; }
    // The backend port the model was given, for the session's other models.
    const std::shared_ptr<const Backend>& BackendPort() const { return _backend; }

    // Settings: the scheme put in front of scheme-relative media URLs, the content-archive
    // password (never logged) and the language code of the loaded culture ("en-US").
    void SetAssetProtocol(std::string protocol);
    void SetArchivePassword(std::string password) { _settings.archivePassword = std::move(password); }
    void SetLanguageCode(std::string code) { _settings.languageCode = std::move(code); }

    // ---- Cache ----
    bool HasCache() const { return _store.HasCache(); }
    // False without a readable cache; a damaged file counts as none.
    bool LoadFromCache()
    {
        const bool loaded = _store.Load();
        _uploads.TakeTraineeQueues();
        return loaded;
    }
    // The real result; a failure is logged at error level.
    bool SaveData() { return _store.Save(); }
    // For a reset about to clear the data folder: the saves still on their way never land.
    void CancelPendingSaves() { _store.CancelPendingSaves(); }

    // ---- Basic information ----
    // The start-up load: cache first, then the answer; an unchanged data version keeps the cache.
    void LoadBasicData() { _basicInformation.Load(); }
    bool IsBasicInfoDownloadDone() const { return _basicInformation.IsDone(); }
    void ResetDownloadFlag() { _basicInformation.ResetDownloadFlag(); }
    // Throws std::runtime_error for an answer that is not the basic information.
    static BasicInfoDTO ParseBasicInfo(const std::string& answer) { return BasicInformation::Parse(answer); }
    // Takes the answer's profile, programmes and introductory task and lists their media URLs.
    std::vector<std::string> GetBasicInfoDTOAssetUrls(const BasicInfoDTO& basicInfo)
    {
        return _basicInformation.TakeAndListAssetUrls(basicInfo);
    }
    // The archive base: the company's own, else the first-time content's.
    const std::string& BaseAssetUrl() const { return _content.baseAssetUrl; }
    const std::shared_ptr<TaskItemModel>& Task0() const { return _content.task0; }
    const std::map<int32_t, std::shared_ptr<ModuleGuidelineData>>& GetGuidelines() const
    {
        return _content.moduleGuidelines;
    }
    // currentGuidelinesVersion: declared at the end, after the part it names.

    // ---- Profile, language and selection ----
    CompanyData* GetCompanyData() const
    {
        return _content.userProfile ? &_content.userProfile->Company : nullptr;
    }
    ::UserSetting& UserSetting() { return _content.userSetting; }
    // True when the code is one of the profile's locales and not the current one, which it becomes.
    bool ChangeLanguage(const std::string& languageCode) { return _content.ChangeLanguage(languageCode); }
    void SetCurrentTrainingModule(const std::shared_ptr<TrainingModuleData>& module)
    {
        _content.SetCurrentTrainingModule(module);
    }
    std::shared_ptr<TrainingSessionData> CurrentTrainingSession()
    {
        return _content.CurrentTrainingSession();
    }
    void SetCurrentTrainingSession(const std::shared_ptr<TrainingSessionData>& session)
    {
        _content.SetCurrentTrainingSession(session);
    }
    int32_t GetCurrentTrainingSessionIndex() { return _content.GetCurrentTrainingSessionIndex(); }
    int32_t GetTrainingSessionIndex(int32_t sessionId) const
    {
        return _content.GetTrainingSessionIndex(sessionId);
    }
    std::shared_ptr<ProgramData> CurrentTrainingProgram() const
    {
        return _content.FindProgramById(_content.currentTrainingProgramId, false);
    }
    void SetCurrentTrainingProgram(const std::shared_ptr<ProgramData>& program)
    {
        _content.currentTrainingProgramId = program ? program->DatabaseId : 0;
    }
    const std::shared_ptr<GameData>& CurrentGameData() const { return _content.currentGame; }
    void SetCurrentTrainingGame(std::shared_ptr<GameData> game) { _content.currentGame = std::move(game); }
    void SetTask0(std::shared_ptr<TaskItemModel> task) { _content.task0 = std::move(task); }
    std::shared_ptr<ProgramData> FindProgramById(int64_t id, bool logMissing = true) const
    {
        return _content.FindProgramById(id, logMissing);
    }
    std::shared_ptr<TrainingModuleData> FindModuleByContentfulId(const std::string& contentfulId) const
    {
        return _content.FindModuleByContentfulId(contentfulId);
    }
    // Among the current module's sessions.
    std::shared_ptr<GameData> FindGameDataById(int64_t gameId) const
    {
        return _content.FindGameDataById(gameId);
    }
    std::shared_ptr<TrainingSessionData> FindSessionDataByGameId(int64_t gameId) const
    {
        return _content.FindSessionDataByGameId(gameId);
    }
    // None when the module has no set yet.
    std::shared_ptr<ModuleGuidelineData> GetModuleGuidelines(int32_t moduleId) const
    {
        return _content.GetModuleGuidelines(moduleId);
    }

    // ---- Module content ----
    // Makes the module current and, unless its content is done, downloads, extracts and parses it.
    void DownloadOrLoadModuleV2(const std::shared_ptr<TrainingModuleData>& module)
    {
        _moduleContent.DownloadOrLoadModuleV2(module);
    }
    std::shared_ptr<TrainingModuleData> CurrentTrainingModule() const
    {
        return _content.CurrentTrainingModule();
    }
    int32_t CurrentModuleId() const { return _content.currentModuleId; }
    bool IsDownloadCurrentModuleDone() const { return _moduleContent.IsDownloadCurrentModuleDone(); }
    ResumeableDownloader& Downloader() { return _moduleContent.Downloader(); }
    // Fetches the training data and parses the module whose archive is extracted.
    void ParseCombinedModuleAssets(int32_t moduleId) { _moduleContent.ParseCombinedModuleAssets(moduleId); }
    // The same once the training-data answer is in hand.
    void ParseTrainingData(int32_t moduleId, std::string answer)
    {
        _moduleContent.ParseTrainingData(moduleId, std::move(answer));
    }
    // Module download progress, 0 to 1: the loading screens listen, the module downloads raise it.
    engine::Signal<float>& DownloadModuleProgress() { return _moduleContent.OnNotifyDownloadModuleProgress; }

    // Profile and content, as the basic-information load sets them.
    const std::shared_ptr<UserProfile>& GetUserProfile() const { return _content.userProfile; }
    void SetUserProfile(std::shared_ptr<UserProfile> profile)
    {
        _content.userProfile = std::move(profile);
        _uploads.TakeTraineeQueues();
    }
    const std::vector<std::shared_ptr<ProgramData>>& Programs() const { return _content.programs; }
    void SetPrograms(std::vector<std::shared_ptr<ProgramData>> programs)
    {
        _content.programs = std::move(programs);
    }
    // The session being played; helpfulness answers carry its id.
    int32_t CurrentTrainingSessionId() const { return _content.currentTrainingSessionId; }
    void SetCurrentTrainingSessionId(int32_t id) { _content.currentTrainingSessionId = id; }

    // Content lookups.
    std::shared_ptr<TrainingSessionData> FindSessionDataById(int64_t sessionId) const
    {
        return _content.FindSessionDataById(sessionId);
    }
    std::shared_ptr<TrainingModuleData> FindModuleDataBySession(const TrainingSessionData& session) const
    {
        return _content.FindModuleDataBySession(session);
    }
    std::shared_ptr<TrainingModuleData> FindModuleById(int64_t moduleId) const
    {
        return _content.FindModuleById(moduleId);
    }

    // Progress.
    const UserProgress& GetUserProgress() const { return _progress.Progress(); }
    // Fetches, reports what became completed, holds and delivers the new progress. The work runs
    // for a subscriber; a failure changes nothing.
    engine::rx::Observable<UserProgress> RefreshTrainingProgress() { return _progress.Refresh(); }
    // Throws std::runtime_error for an answer that is not a progress record.
    static UserProgress ParseUserProgress(const std::string& userProgressResponse)
    {
        return TrainingProgress::Parse(userProgressResponse);
    }
    const UserProgress& SyncJustCompletedProgress(UserProgress newUserProgress)
    {
        return _progress.SyncJustCompleted(std::move(newUserProgress));
    }
    ModuleProgress* FindModuleProgressById(int64_t moduleId)
    {
        return _progress.FindModuleProgressById(moduleId);
    }
    GameProgress* FindGameProgressById(int64_t gameId) { return _progress.FindGameProgressById(gameId); }
    // -1 when no module's progress holds the game.
    int64_t FindModuleIdByGameId(int64_t gameId) const { return _progress.FindModuleIdByGameId(gameId); }

    // Scores: queued, kept in the trainee's queue file at every change, and posted as one batch.
    void SyncScores(const std::vector<GameScore>& userScores = {}) { _uploads.SyncScores(userScores); }
    engine::rx::Observable<std::string> PostScores(const std::vector<GameScore>& scores) const
    {
        return _uploads.PostScores(scores);
    }
    const std::vector<GameScore>& WaitingToPostScores() const { return _uploads.WaitingScores(); }
    // The trainee's queue file of scores and helpfulness answers; empty before a profile.
    const std::string& PendingUploadsFile() const { return _uploads.FilePath(); }

    // Helpfulness answers: 1 helpful, 2 not helpful; one request per answer.
    void AddUserFeedback(int32_t useful, const std::string& externalGameId)
    {
        _uploads.AddUserFeedback(useful, externalGameId);
    }
    void SyncUserfeedbacks() { _uploads.SyncUserfeedbacks(); }
    engine::rx::Observable<std::string> PostUserFeedbacks(const UserFeedbackData& feedbackData) const
    {
        return _uploads.PostUserFeedbacks(feedbackData);
    }
    const std::vector<UserFeedbackData>& WaitingToPostUserFeedbacks() const
    {
        return _uploads.WaitingFeedbacks();
    }

    // Both queues, at the end of a start-up load.
    void OnSyncData()
    {
        _uploads.SyncScores();
        _uploads.SyncUserfeedbacks();
    }

    // Module-process flags; the module must have a progress record (an error stream otherwise).
    engine::rx::Observable<std::string> PostModuleProcess(int64_t moduleId, bool playedTrailer)
    {
        return _flags.PostModuleProcess(moduleId, playedTrailer);
    }
    engine::rx::Observable<std::string> PutModuleProcess(int64_t moduleId)
    {
        return _flags.PutModuleProcess(moduleId);
    }
    // The body both requests carry, one member per line.
    std::string ModuleProcessBody(const ModuleProgress& progress) const
    {
        return _flags.ModuleProcessBody(progress);
    }

    // Profile flags: a bodiless PUT with the JSON headers; the answer is only logged.
    void PutUserFirstTimePlay(bool finished) { _flags.PutUserFirstTimePlay(finished); }
    void PutUserTermsAndPolicy(bool accept) { _flags.PutUserTermsAndPolicy(accept); }
    void PutUserProfileFlag(const std::string& url) { _flags.PutUserProfileFlag(url); }

    // ---- Package subscriptions (memory only; none until fetched) ----
    const std::optional<std::vector<PackageSubscriptionData>>& PackageSubscriptions() const
    {
        return _packages.Known();
    }
    // Replaces the known list with the answer's, for the subscriber.
    engine::rx::Observable<std::string> GetPackageSubscriptions() { return _packages.Get(); }
    engine::rx::Observable<std::string> PostPackageSubscription(const std::string& packageExternalId,
                                                                bool isInterested)
    {
        return _packages.Post(packageExternalId, isInterested);
    }
    engine::rx::Observable<std::string> PutPackageSubscription(const std::string& packageExternalId,
                                                               bool isInterested)
    {
        return _packages.Put(packageExternalId, isInterested);
    }
    // Sends what the package screen changed: updates for known packages, creations for new ones.
    void SyncProgramSubscriptions(const std::vector<PackageSubscriptionData>& packageSubscriptionsNeedToCheck)
    {
        _packages.Sync(packageSubscriptionsNeedToCheck);
    }

    // ---- Guideline view states and files ----
    std::string GuidelineFolder() const { return _guidelines.Folder(); }
    engine::rx::Observable<std::string> GetGuidelineStatusesData() { return _guidelines.GetStatuses(); }
    engine::rx::Observable<std::string> PostGuidelineHasChanged(const GuidelineStatusesData& data)
    {
        return _guidelines.PostHasChanged(data);
    }
    void PutGuidelineViewStateIsChange(const GuidelineStatusesData& data)
    {
        _guidelines.PutViewStateIsChange(data);
    }
    // Creation until the backend holds the record, then updates.
    void OnPutGuidelineViewState(EpisodeGuidelineData& episodeGuideline)
    {
        _guidelines.OnPutViewState(episodeGuideline);
    }
    // Downloads the PDF, writes it and saves; the stream delivers the download after that. A
    // failure goes to the download-error route with a retry.
    engine::rx::Observable<WebRequestHelperRequest>
    OnDownloadPDFGuidelineData(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline)
    {
        return _guidelines.DownloadPdf(gameGuideline);
    }
    // The viewer showed the guideline's PDF: viewed, once.
    void MarkGuidelineViewed(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline)
    {
        _guidelines.MarkViewed(gameGuideline);
    }
    // The viewer refused the guideline's PDF: the file goes, the next tap downloads it again.
    void ForgetGuidelinePdf(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline)
    {
        _guidelines.ForgetPdf(gameGuideline);
    }
    // The thumbnails of the current module's guideline set not held yet, all at once; the set is
    // then marked downloaded and saved.
    engine::rx::Observable<std::vector<WebRequestHelperRequest>>
    OnDownloadCurrentModuleThumbnailGuidelineData()
    {
        return _guidelines.DownloadCurrentModuleThumbnails();
    }

private:
    // Declared in the order they are built: every part refers to those above it.
    CoreSettings _settings;
    std::shared_ptr<const Backend> _backend;
    std::shared_ptr<MediaPlaceholders> _media{std::make_shared<MediaPlaceholders>()};
    CoreContent _content;
    CoreGameStore _store{_settings, _content};
    UploadQueues _uploads;
    TrainingProgress _progress;
    ProcessFlags _flags{_content, _progress, _backend};
    BasicInformation _basicInformation;
    ModuleContent _moduleContent;
    model::PackageSubscriptions _packages{_content, _backend};
    GuidelineFiles _guidelines;

public:
    // The held content's guideline version, read and set in place.
    GuidelinesVersion& currentGuidelinesVersion{_content.guidelinesVersion};
};

} // namespace model
