#include "services/session/PersistentService.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/actionlearning/ActionLearningModel.h"
#include "model/badges/BadgesModel.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "model/notes/NotesModel.h"
#include "model/performance/PerformanceModel.h"
#include "model/tasks/TasksModel.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/http/HttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reachability/Reachability.h"
#include "services/ApiService.h"
#include "services/ApiServiceBackend.h"
#include "services/analytics/AnalyticsNotificationSubscriptions.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/audio/AudioManager.h"
#include "services/connectivity/InternetConnectionService.h"
#include "services/localization/LocalizationManager.h"
#include "services/login/TokenSession.h"
#include "services/scenes/SceneNames.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentServicePorts.h"

using engine::Debug;

namespace {

constexpr const char* kIsViewedWelcomeScreenKey = "IsViewedWelcomeScreen";
constexpr const char* kRecentViewedInstructionModuleIdKey = "RecentViewedInstructionModuleId";
constexpr int64_t kTicksPerSecond = 10'000'000;

void Breadcrumb(const std::string& text)
{
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->Log(text);
}

bool NetworkReachable()
{
    return platform::Reachability::InternetReachability() != platform::NetworkReachability::NotReachable;
}

// What a failure breadcrumb says: the status and a fixed reason, never the answer's body, which
// goes to a third party.
std::string BreadcrumbReason(const std::exception_ptr& error)
{
    if (auto web = engine::rx::ErrorAs<WebError>(error)) {
        if (web->StatusCode == 401)
            return "status 401, the credentials were refused";
        return "status " + std::to_string(web->StatusCode) + ", the request failed";
    }
    return "not an HTTP error";
}

void ResetNavigationMemory()
{
    PersistentService::SetIsViewedWelcomeScreenPreference(false);
    PersistentService::SetRecentViewedInstructionModuleId(-1);
    ScenesManager::SetRecentPanel("");
    ScenesManager::SetRecentEpisode(-1);
    ScenesManager::SetRecentEpisodeCarouselIndex(0);
    ScenesManager::SetWasShowedWifiSlider(0);
    if (ScenesManager* scenes = ScenesManager::Instance())
        scenes->RecentMissionScrollVerticalValue = 1;
}

void ForgetCurrentPanel()
{
    if (ScenesManager* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel("", std::nullopt, std::nullopt, -1, -1);
}

} // namespace

PersistentService::PersistentService() = default;
PersistentService::~PersistentService() = default;

void PersistentService::SetContentSettings(std::string archivePassword, std::string assetProtocol)
{
    _archivePassword = std::move(archivePassword);
    _assetProtocol = std::move(assetProtocol);
}

// ---- Lifecycle ----

void PersistentService::Awake()
{
    SceneSingleton<PersistentService>::Awake();
    if (Registered() != this)
        return;
    ISignInSession::SetCurrent(this);
    _ports = std::make_shared<PersistentServicePorts>(this);
}

void PersistentService::OnEnable()
{
    if (Registered() != this)
        return;
    _appTick = engine::Time::LocalNowTicks();
    engine::Ref<PersistentService> self(this);
    _authenticationErrors = WebRequestHelper::OnAuthenticationError.Connect([self] {
        if (auto* s = self.Get())
            s->OnAuthenticationExpire();
    });
    if (auto* connection = InternetConnectionService::Instance())
        _reachabilityToken = connection->OnInternetReachableChange.Add([self](bool hasInternet) {
            if (auto* s = self.Get())
                s->OnInternetConnectionHandle(hasInternet);
        });
    else
        Debug::LogError("The connectivity service must exist before the session object", this);
    // Local pages stay without access to other origins: the token file lies in the same folder.
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->SetUserSource(engine::Ref<AnalyticsUserSource>(this));
    _persistentDataPath = engine::Application::persistentDataPath();
    Debug::Log("Cache location: " + _persistentDataPath, this);
    if (!_coreGameModel)
        InitializeObjectModels();
}

void PersistentService::Start()
{
    _isAllDataWasLoaded = false;
}

void PersistentService::OnDisable()
{
    _authenticationErrors.Disconnect();
    if (auto* connection = InternetConnectionService::Instance())
        connection->OnInternetReachableChange.Remove(_reachabilityToken);
    _reachabilityToken = {};
}

void PersistentService::OnDestroy()
{
    _performanceRefresh.Dispose();
    SceneSingleton<PersistentService>::OnDestroy();
}

void PersistentService::LateUpdate()
{
    if (!_isAllDataWasLoaded && _loadDataDelegate != LoadStep::None)
        RunStep();
}

void PersistentService::OnApplicationPause(bool paused)
{
    if (!paused) {
        ResetAppTick();
        return;
    }
    if (!_performanceModel)
        return;
    AppendPlayActivity();
    _performanceModel->SaveData();
}

void PersistentService::OnApplicationQuit()
{
    if (_coreGameModel)
        _coreGameModel->SaveData();
}

// ---- Models ----

void PersistentService::InitializeObjectModels()
{
    _coreGameModel = std::make_shared<model::CoreGameModel>(_persistentDataPath,
                                                            std::weak_ptr<model::CoreGameSession>(_ports),
                                                            std::make_shared<ApiServiceBackend>());
    _coreGameModel->UserSetting().SetSubscriptions(std::make_shared<AnalyticsNotificationSubscriptions>());
    _coreGameModel->SetAssetProtocol(_assetProtocol);
    _coreGameModel->SetArchivePassword(_archivePassword);
    InitializeModelsBesideCore();
}

void PersistentService::InitializeModelsBesideCore()
{
    const std::string& folder = _persistentDataPath;
    // The models share the core model's backend port and media map.
    std::shared_ptr<const model::Backend> backend =
        _coreGameModel ? _coreGameModel->BackendPort() : std::make_shared<ApiServiceBackend>();
    auto media = _coreGameModel ? _coreGameModel->Media() : std::make_shared<model::MediaPlaceholders>();
    _performanceModel = std::make_shared<model::PerformanceModel>(
        folder, std::weak_ptr<model::PerformanceSession>(_ports), backend);
    _badgesModel = std::make_shared<model::BadgesModel>(folder, std::weak_ptr<model::BadgesSession>(_ports),
                                                        backend, media);
    _badgesModel->SetAssetProtocol(_assetProtocol);
    _tasksModel =
        std::make_shared<TasksModel>(folder, std::weak_ptr<model::TasksSession>(_ports), backend, media);
    _tasksModel->SetAssetProtocol(_assetProtocol);
    _notesModel = std::make_shared<NotesModel>(folder, std::weak_ptr<model::NotesSession>(_ports), backend);
    _actionLearningModel = std::make_shared<ActionLearningModel>(folder, backend, media);
    _actionLearningModel->SetAssetProtocol(_assetProtocol);
    _askVoxlaModel = std::make_shared<AskVoxlaModel>(folder, backend);
}

// ---- Start-up loading ----

void PersistentService::OnUserLoggedIn()
{
    if (ApiService* api = ApiService::Instance())
        api->SwitchServer(api->Tokens().RegionCode());
    _isEssentialDataWasLoaded = false;
    _isAllDataWasLoaded = false;
    _loadDataDelegate = LoadStep::LoadStart;
}

void PersistentService::RunStep()
{
    switch (_loadDataDelegate) {
    case LoadStep::None:
        return;
    case LoadStep::LoadStart:
        LoadStart();
        return;
    case LoadStep::LoadBasicInfoData:
        LoadBasicInfoData();
        return;
    case LoadStep::LoadTrainingModuleData:
        LoadTrainingModuleData();
        return;
    case LoadStep::CheckAllDataWasDownloaded:
        CheckAllDataWasDownloaded();
        return;
    }
}

void PersistentService::LoadStart()
{
    Breadcrumb("LoadStart");
    InitializeObjectModels();
    _loadDataDelegate = LoadStep::LoadBasicInfoData;
    _coreGameModel->LoadBasicData();
}

void PersistentService::LoadBasicInfoData()
{
    if (!_coreGameModel->IsBasicInfoDownloadDone())
        return;
    Breadcrumb("PersistentService.LoadCriticalTrainingModelData IsEssentialDataWasLoaded");
    _isEssentialDataWasLoaded = true;
    _baseAssetUrl = _coreGameModel->BaseAssetUrl();
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->AnalyticsLogin();

    const CompanyData* company = _coreGameModel->GetCompanyData();
    const bool pilot = company && company->GetProgramType() == CompanyData::ProgramTypeDefine::Pilot;
    _loadDataDelegate = LoadStep::None;
    if (pilot) {
        const auto& programs = _coreGameModel->Programs();
        std::shared_ptr<TrainingModuleData> first;
        if (!programs.empty() && programs.front() && !programs.front()->Modules.empty())
            first = programs.front()->Modules.front();
        if (!first) {
            Debug::LogWarning("The pilot company has no module to load at start", this);
        } else {
            LoadTrainingModule(first);
            const int64_t moduleId = first->DatabaseId;
            std::weak_ptr<model::CoreGameModel> weakCore = _coreGameModel;
            _coreGameModel->RefreshTrainingProgress().Subscribe(
                [weakCore, moduleId](const UserProgress&) {
                    auto core = weakCore.lock();
                    if (!core)
                        return;
                    core->PostModuleProcess(moduleId, false)
                        .Subscribe(
                            [](const std::string& answer) { Debug::Log("PostModuleProcess: " + answer); },
                            [weakCore, moduleId](std::exception_ptr error) {
                                Debug::LogWarning("PostModuleProcess failed: " + model::FailureText(error));
                                auto web = engine::rx::ErrorAs<WebError>(error);
                                auto again = weakCore.lock();
                                if (!web || web->StatusCode != 400 || !again)
                                    return;
                                again->PutModuleProcess(moduleId).Subscribe(
                                    [](const std::string& answer) {
                                        Debug::Log("PutModuleProcess: " + answer);
                                    },
                                    [](std::exception_ptr e) {
                                        Debug::LogError("PutModuleProcess failed: " + model::FailureText(e));
                                    });
                            });
                },
                [](std::exception_ptr error) {
                    Debug::LogWarning("The progress refresh at start failed: " + model::FailureText(error));
                });
        }
    }
    LoadBadgeAndPerformanceInBackground();
}

void PersistentService::LoadBadgeAndPerformanceInBackground()
{
    _performanceModel->PostPerformanceRecordsActivity();
    // Nothing else starts the statistics before the performance screen opens, and the last
    // loading step waits for them.
    if (!_performanceModel->DownloadDone) {
        _performanceRefresh.Dispose();
        _performanceRefresh = _performanceModel->RefreshPerformanceData();
    }
    _badgesModel->LoadOrDownloadData();
    if (IsShowMission()) {
        _notesModel->LoadOrDownloadData();
        // Nothing else starts the tasks load, and the last loading step waits for it.
        if (!_tasksModel->DownloadDone())
            _tasksModel->LoadOrDownloadData();
    }
}

void PersistentService::LoadTrainingModule(const std::shared_ptr<TrainingModuleData>& module)
{
    _loadDataDelegate = LoadStep::LoadTrainingModuleData;
    if (_coreGameModel)
        _coreGameModel->DownloadOrLoadModuleV2(module);
}

void PersistentService::LoadTrainingModuleData()
{
    if (!_coreGameModel->IsDownloadCurrentModuleDone())
        return;
    Breadcrumb(
        "PersistentService.LoadTrainingModuleData CurrentTrainingModule not null and download content done");
    _loadDataDelegate = LoadStep::CheckAllDataWasDownloaded;
}

void PersistentService::CheckAllDataWasDownloaded()
{
    if (!_badgesModel->DownloadDone || !_performanceModel->DownloadDone)
        return;
    if (IsShowMission() && (!_tasksModel->DownloadDone() || !_notesModel || !_notesModel->DownloadDone))
        return;
    Breadcrumb("PersistentService.CheckAllDataWasDownloaded badgeModel.DownloadDone");
    _isAllDataWasLoaded = true;
    _loadDataDelegate = LoadStep::None;
    SyncUserData();
    Debug::Log("<b><color=green>All data was loaded</color></b>", this);
}

void PersistentService::AddTrainingScores(std::vector<GameScore> scores)
{
    if (!_coreGameModel)
        return;
    auto session = _coreGameModel->CurrentTrainingSession();
    const int64_t sessionId = session ? session->DatabaseId : 0;
    for (auto& score : scores)
        score.TrainingSessionId = sessionId;
    _coreGameModel->SyncScores(scores);
}

bool PersistentService::SyncUserData()
{
    if (!NetworkReachable() || !_coreGameModel)
        return false;
    _coreGameModel->OnSyncData();
    return true;
}

void PersistentService::OnLoadLanguage(const std::string& language)
{
    auto* localization = LocalizationManager::Instance();
    const SystemLanguageKey* entry = localization ? localization->FindLanguageData(language) : nullptr;
    if (!entry)
        return;
    if (_coreGameModel)
        _coreGameModel->ChangeLanguage(entry->Code);
    localization->ChangeLanguage(entry->Language);
}

void PersistentService::SettingMusic(bool on)
{
    AudioManager::MuteAudio(!on);
}

void PersistentService::SettingSFX(bool on)
{
    AudioManager::MuteSFX(!on);
}

void PersistentService::PlayLoadingIndicator()
{
    _loadingIndicator.PlayLoadingIndicator();
}

void PersistentService::PlayFullScreenLoadingIndicator()
{
    _loadingIndicator.PlayFullScreenLoadingIndicator();
}

void PersistentService::StopLoadingIndicator()
{
    _loadingIndicator.StopLoadingIndicator();
}

void PersistentService::ResetAppTick()
{
    _appTick = engine::Time::LocalNowTicks();
}

std::shared_ptr<TrainingSessionData> PersistentService::GetTrainingSession() const
{
    return _coreGameModel ? _coreGameModel->CurrentTrainingSession() : nullptr;
}

bool PersistentService::IsShowMission() const
{
    const CompanyData* company = _coreGameModel ? _coreGameModel->GetCompanyData() : nullptr;
    return company && company->ShowMissions;
}

int64_t PersistentService::TotalSecondsOpenApp() const
{
    return (engine::Time::LocalNowTicks() - _appTick) / kTicksPerSecond;
}

bool PersistentService::GetIsViewedWelcomeScreen()
{
    return platform::PlayerPrefs::GetString(kIsViewedWelcomeScreenKey) == "true";
}

void PersistentService::SetIsViewedWelcomeScreenPreference(bool viewed)
{
    platform::PlayerPrefs::SetString(kIsViewedWelcomeScreenKey, viewed ? "true" : "false");
    platform::PlayerPrefs::Save();
}

int32_t PersistentService::RecentViewedInstructionModuleId()
{
    return platform::PlayerPrefs::GetInt(kRecentViewedInstructionModuleIdKey, -1);
}

void PersistentService::SetRecentViewedInstructionModuleId(int32_t id)
{
    platform::PlayerPrefs::SetInt(kRecentViewedInstructionModuleIdKey, id);
    platform::PlayerPrefs::Save();
}

int PersistentService::CompanyDatabaseId() const
{
    const CompanyData* company = _coreGameModel ? _coreGameModel->GetCompanyData() : nullptr;
    return company ? company->DatabaseId : 0;
}

std::optional<AnalyticsUserSource::Profile> PersistentService::AnalyticsUserProfile() const
{
    const auto& profile = _coreGameModel ? _coreGameModel->GetUserProfile() : nullptr;
    if (!profile)
        return std::nullopt;
    return Profile{profile->ExtUserId, profile->CurrentLocale};
}

std::string PersistentService::InAppExtUserId() const
{
    const auto& profile = _coreGameModel ? _coreGameModel->GetUserProfile() : nullptr;
    return profile ? profile->ExtUserId : std::string();
}

// ---- Failures and token renewal ----

void PersistentService::OnAuthenticationExpire()
{
    Debug::LogWarning("OnAuthenticationExpire, need refresh token", this);
    if (_isSigningOut)
        return;
    if (_isAllDataWasLoaded) {
        // One renewal at a time: a 401 while it runs waits for its answer.
        if (IsRenewingAccessToken())
            return;
        PlayFullScreenLoadingIndicator();
        RenewAccessToken();
        return;
    }
    // The sign-in screen renews the tokens and starts loading again. While it is up it does so
    // already: a second screen would spend the same refresh token a second time.
    auto* active = engine::SceneManager::GetActiveScene();
    if (active && active->name() == SceneNames::Login)
        return;
    _isAllDataWasLoaded = false;
    _loadDataDelegate = LoadStep::None;
    if (_coreGameModel)
        _coreGameModel->ResetDownloadFlag();
    engine::SceneManager::LoadScene(SceneNames::Login);
}

bool PersistentService::IsRenewingAccessToken() const
{
    ApiService* api = ApiService::Instance();
    return api && api->Tokens().IsRenewing();
}

const LoginModel& PersistentService::GetLoginModel() const
{
    static const LoginModel none;
    ApiService* api = ApiService::Instance();
    return api ? api->Tokens().Record() : none;
}

void PersistentService::RenewAccessToken()
{
    ApiService* api = ApiService::Instance();
    if (!api) {
        OnRenewalFailed(std::make_exception_ptr(std::runtime_error("No backend client")));
        return;
    }
    engine::Ref<PersistentService> self(this);
    api->Tokens().Renew([self](std::exception_ptr error) {
        auto* s = self.Get();
        if (!s)
            return;
        if (error) {
            s->OnRenewalFailed(error);
            return;
        }
        s->StopLoadingIndicator();
    });
}

void PersistentService::OnRenewalFailed(std::exception_ptr error)
{
    StopLoadingIndicator();
    if (!TokenSession::RefusesSession(error)) {
        // No answer, a server fault, a time-out or a request to wait: the session and its data stay.
        Debug::LogWarning("Can not refresh access token: " + model::FailureText(error) + ", retry offered",
                          this);
        engine::Ref<PersistentService> self(this);
        OnConnectionErrorEvent.Raise([self] {
            auto* s = self.Get();
            if (s && !s->IsRenewingAccessToken() && !s->_isSigningOut) {
                s->PlayFullScreenLoadingIndicator();
                s->RenewAccessToken();
            }
        });
        return;
    }
    Debug::LogError("Can not refresh access token: " + model::FailureText(error) + ", logout now!", this);
    OnUserLoggedOut();
}

void PersistentService::RefreshTokenRequestExceptionHandler(std::exception_ptr exception,
                                                            RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), this);
    if (!TokenSession::RefusesSession(exception)) {
        Debug::LogWarning("Connection error, please check", this);
        if (!OnConnectionErrorEvent.HasListeners())
            Debug::LogError("No connection popup listens; the renewal cannot be retried", this);
        OnConnectionErrorEvent.Raise(std::move(retryMethod));
        return;
    }
    Breadcrumb("RefreshTokenRequestExceptionHandler: " + BreadcrumbReason(exception));
    if (!engine::rx::ErrorAs<WebError>(exception))
        Debug::LogWarning("System error, Force Logout", this);
    OnUserLoggedOut();
}

void PersistentService::DownloadDataExceptionHandler(std::exception_ptr exception, RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), this);
    if (auto web = engine::rx::ErrorAs<WebError>(exception); web && web->StatusCode != 401) {
        if (!OnDownloadErrorEvent.HasListeners()) {
            Debug::LogError("DownloadDataExceptionHandler::Invalid case", this);
            return;
        }
        OnDownloadErrorEvent.Raise(std::move(retryMethod));
        return;
    }
    Breadcrumb("DownloadDataExceptionHandler: " + BreadcrumbReason(exception));
    OnUserLoggedOut();
}

void PersistentService::DownloadDataExceptionHandlerV2(std::exception_ptr exception, RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), this);
    OnDownloadErrorEvent.Raise(std::move(retryMethod));
}

void PersistentService::OnInternetConnectionHandle(bool hasInternet)
{
    if (!hasInternet)
        return;
    if (!_coreGameModel) {
        engine::SceneManager::LoadScene(SceneNames::Login);
        return;
    }
    if (!_coreGameModel->IsBasicInfoDownloadDone() || !_isEssentialDataWasLoaded) {
        OnUserLoggedIn();
        return;
    }
    auto module = _coreGameModel->CurrentTrainingModule();
    if (!module)
        return;
    if (!module->DownloadContentDone) {
        LoadTrainingModule(module);
        return;
    }
    if (!_isAllDataWasLoaded)
        LoadBadgeAndPerformanceInBackground();
}

// ---- Logout and reset ----

void PersistentService::AppendPlayActivity()
{
    PerformanceActivityRecord record;
    record.DatePlayed = engine::Time::UtcNowTicks();
    record.TimePlayed = TotalSecondsOpenApp();
    _performanceModel->AddActivityRecord(record);
}

size_t PersistentService::UnpostedRecordCount() const
{
    size_t count = 0;
    if (_coreGameModel)
        count += _coreGameModel->WaitingToPostScores().size() +
                 _coreGameModel->WaitingToPostUserFeedbacks().size();
    if (_performanceModel)
        count += _performanceModel->ActivityRecords().size();
    return count;
}

void PersistentService::LogoutByUser()
{
    if (_isSigningOut)
        return;
    engine::Ref<PersistentService> self(this);
    auto signOut = [self] {
        if (auto* analytics = AnalyticsServiceHelper::Instance())
            analytics->AnalyticsLogout();
        if (auto* s = self.Get())
            s->OnUserLoggedOut();
    };
    ApiService* api = ApiService::Instance();
    if (!api) {
        signOut();
        return;
    }
    api->Logout().Subscribe([signOut](const std::string&) { signOut(); },
                            [signOut](std::exception_ptr error) {
                                // Best effort: the trainee asked to leave, so the device forgets
                                // the tokens even when the identity service did not answer.
                                Debug::LogWarning("User logout failed! " + model::FailureText(error));
                                signOut();
                            });
}

void PersistentService::OnUserLoggedOut()
{
    if (_isSigningOut)
        return;
    _isSigningOut = true;
    if (_performanceModel && _performanceModel->GetPerformanceDataV3()) {
        AppendPlayActivity();
        _performanceModel->PostPerformanceRecordsActivity();
    }
    ResetAppTick();
    if (!NetworkReachable() || !isActiveAndEnabled()) {
        const size_t left = UnpostedRecordCount();
        if (left > 0)
            Debug::LogWarning("Sign-out: " + std::to_string(left) + " records could not be posted", this);
        _isSigningOut = false;
        ResetPersistentData(true, true);
        return;
    }
    // The reset deletes the queues with the data folder: what the trainee earned goes out first.
    if (_coreGameModel)
        _coreGameModel->OnSyncData();
    PlayFullScreenLoadingIndicator();
    StartCoroutine(PostQueuedWorkThenReset());
}

engine::Routine PersistentService::PostQueuedWorkThenReset()
{
    float waited = 0;
    while (waited < _signOutPostSeconds) {
        const bool performanceIdle = !_performanceModel || _performanceModel->UploadsInFlight() == 0;
        if (performanceIdle && platform::http::HttpClient::Current().activeCount() == 0)
            break;
        co_yield engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    const size_t left = UnpostedRecordCount();
    if (left > 0)
        Debug::LogWarning("Sign-out: " + std::to_string(left) + " records could not be posted", this);
    else
        Debug::Log("Sign-out: every queued record was posted", this);
    _isSigningOut = false;
    ResetPersistentData(true, true);
}

void PersistentService::ResetPersistentData(bool shouldRedirectToLoginScene, bool shouldShowLoadingIndicator)
{
    ResetNavigationMemory();
    ClearUserCachedData();
    _isEssentialDataWasLoaded = false;
    _isAllDataWasLoaded = false;
    _loadDataDelegate = LoadStep::None;
    _performanceRefresh.Dispose();
    if (_coreGameModel)
        _coreGameModel->SetCurrentTrainingModule(nullptr);
    InitializeObjectModels();
    if (shouldShowLoadingIndicator)
        PlayFullScreenLoadingIndicator();
    ForgetCurrentPanel();
    // Forgets the tokens and drops a renewal under way: its late answer brings nothing back.
    if (ApiService* api = ApiService::Instance())
        api->Tokens().Clear();
    else
        LoginModel{}.Clear();
    platform::PlayerPrefs::DeleteAll();
    platform::PlayerPrefs::Save();
    if (shouldRedirectToLoginScene)
        engine::SceneManager::LoadSceneAsync(SceneNames::Login);
}

void PersistentService::ResetPersistentData(std::shared_ptr<model::CoreGameModel> coreGameModel)
{
    ResetNavigationMemory();
    ClearUserCachedData();
    ResetCoreGameModelData();
    if (ApiService* api = ApiService::Instance())
        if (auto status = api->Tokens().SaveAgain(); !status)
            Debug::LogError("The token file cannot be written again: " + status.error(), this);
    _isEssentialDataWasLoaded = false;
    _isAllDataWasLoaded = false;
    _loadDataDelegate = LoadStep::LoadBasicInfoData;
    _performanceRefresh.Dispose();
    if (coreGameModel)
        _coreGameModel = std::move(coreGameModel);
    // The play activity not yet posted went with the folder; the new performance model keeps it.
    std::vector<PerformanceActivityRecord> unposted;
    if (_performanceModel)
        unposted = _performanceModel->ActivityRecords();
    InitializeModelsBesideCore();
    for (const auto& record : unposted)
        _performanceModel->AddActivityRecord(record);
    if (_coreGameModel)
        _coreGameModel->Media()->Clear();
    ForgetCurrentPanel();
}

void PersistentService::ClearUserCachedData()
{
    // Only the token file stays; other files whose names merely contain "login" go too.
    const std::string tokenFileName = platform::Path::GetFileName(LoginModel::LoginDataFile);
    const std::string& folder = engine::Application::persistentDataPath();
    for (const std::string& file : platform::Directory::GetFiles(folder))
        if (platform::Path::GetFileName(file) != tokenFileName)
            if (auto status = platform::File::Delete(file); !status)
                Debug::LogError("Cannot delete a cache file: " + status.error(), this);
    for (const std::string& sub : platform::Directory::GetDirectories(folder))
        if (auto status = platform::Directory::Delete(sub); !status)
            Debug::LogError("Cannot delete a cache folder: " + status.error(), this);
}

void PersistentService::ResetCoreGameModelData()
{
    if (_coreGameModel)
        _coreGameModel->SetCurrentTrainingModule(nullptr);
}
