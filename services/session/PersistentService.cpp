#include "services/session/PersistentService.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/performance/PerformanceModel.h"
#include "services/ApiService.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"
#include "services/session/PersistentServicePorts.h"
#include "services/session/SessionPreferences.h"

using engine::Debug;

PersistentService::PersistentService()
{
    _signOutReset = _signOut.resetDue().Connect([this] { ResetPersistentData(true, true); });
}

PersistentService::~PersistentService() = default;

void PersistentService::SetContentSettings(std::string archivePassword, std::string assetProtocol)
{
    _models.SetContentSettings(std::move(archivePassword), std::move(assetProtocol));
}

// ---- Lifecycle ----

void PersistentService::Awake()
{
    SceneSingleton<PersistentService>::Awake();
    if (Registered() != this)
        return;
    ISignInSession::SetCurrent(this);
    auto ports = std::make_shared<PersistentServicePorts>(this);
    _models.SetPorts({ports, ports, ports, ports, ports});
}

void PersistentService::OnEnable()
{
    if (Registered() != this)
        return;
    _signOut.ResetAppTick();
    _routes.Connect();
    // Local pages stay without access to other origins: the token file lies in the same folder.
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->SetUserSource(engine::Ref<AnalyticsUserSource>(this));
    _models.SetFolder(engine::Application::persistentDataPath());
    Debug::Log("Cache location: " + _models.Folder(), this);
    if (!_models.Core())
        _models.CreateAll();
}

void PersistentService::Start()
{
    _chain.ClearAllDataLoaded();
}

void PersistentService::OnDisable()
{
    _routes.Disconnect();
}

void PersistentService::OnDestroy()
{
    _chain.DropBackground();
    SceneSingleton<PersistentService>::OnDestroy();
}

void PersistentService::LateUpdate()
{
    _chain.RunStep();
}

void PersistentService::OnApplicationPause(bool paused)
{
    if (!paused) {
        // Coming back to the app restarts the clock, so TotalSecondsOpenApp counts from the last
        // return and leaves out the time spent in the background.
        ResetAppTick();
        return;
    }
    if (!_models.Performance())
        return;
    // Appended before SaveData, so that the save below can include the activity up to the pause.
    _signOut.AppendPlayActivity();
    _models.Performance()->SaveData();
}

void PersistentService::OnApplicationQuit()
{
    if (const auto& core = _models.Core())
        core->SaveData();
}

// ---- Start-up loading ----

void PersistentService::OnUserLoggedIn()
{
    // A retry left over from an earlier failure belongs to the load before this one. It goes
    // before the chain begins, so that the download popup can't pick it up and run it during the
    // new load.
    _routes.DropUnheardDownloadRetry();
    _chain.Begin();
}

void PersistentService::LoadTrainingModule(const std::shared_ptr<TrainingModuleData>& module)
{
    _chain.LoadTrainingModule(module);
}

void PersistentService::AddTrainingScores(std::vector<GameScore> scores)
{
    const auto& core = _models.Core();
    if (!core)
        return;
    auto session = core->CurrentTrainingSession();
    // 0 stands for no current session. Whatever id a score came with is overwritten: in a session
    // with id 42, each score in the list leaves with 42.
    const int64_t sessionId = session ? session->DatabaseId : 0;
    for (auto& score : scores)
        score.TrainingSessionId = sessionId;
    core->SyncScores(scores);
}

bool PersistentService::SyncUserData()
{
    return _models.SyncUserData();
}

void PersistentService::OnLoadLanguage(const std::string& language)
{
    auto* localization = LocalizationManager::Instance();
    // An unknown language or a missing localization manager changes nothing. A found entry proves
    // that the manager exists, so it is used below without another check.
    const SystemLanguageKey* entry = localization ? localization->FindLanguageData(language) : nullptr;
    if (!entry)
        return;
    // The core model takes the entry's code and the localization manager its language value;
    // taking both from one entry keeps the two in step.
    if (const auto& core = _models.Core())
        core->ChangeLanguage(entry->Code);
    localization->ChangeLanguage(entry->Language);
}

void PersistentService::SettingMusic(bool on)
{
    // The setting says "on" while the audio manager asks for "mute", hence the negation here and
    // in SettingSFX.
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
    _signOut.ResetAppTick();
}

std::shared_ptr<TrainingSessionData> PersistentService::GetTrainingSession() const
{
    const auto& core = _models.Core();
    return core ? core->CurrentTrainingSession() : nullptr;
}

bool PersistentService::GetIsViewedWelcomeScreen()
{
    return SessionPreferences::IsViewedWelcomeScreen();
}

void PersistentService::SetIsViewedWelcomeScreenPreference(bool viewed)
{
    SessionPreferences::SetIsViewedWelcomeScreen(viewed);
}

int32_t PersistentService::RecentViewedInstructionModuleId()
{
    return SessionPreferences::RecentViewedInstructionModuleId();
}

void PersistentService::SetRecentViewedInstructionModuleId(int32_t id)
{
    SessionPreferences::SetRecentViewedInstructionModuleId(id);
}

// ---- Ports ----

const LoginModel& PersistentService::GetLoginModel() const
{
    // The method returns a reference, so the empty record is static: it must outlive the call when
    // there is no API service.
    static const LoginModel none;
    ApiService* api = ApiService::Instance();
    return api ? api->Tokens().Record() : none;
}

int PersistentService::CompanyDatabaseId() const
{
    const auto& core = _models.Core();
    const CompanyData* company = core ? core->GetCompanyData() : nullptr;
    // 0 covers both a missing core model and a core model without company data, so callers can't
    // tell the two apart.
    return company ? company->DatabaseId : 0;
}

std::optional<AnalyticsUserSource::Profile> PersistentService::AnalyticsUserProfile() const
{
    const auto& core = _models.Core();
    // The conditional yields a temporary; binding it to a const reference keeps it alive to the
    // end of the method.
    const auto& profile = core ? core->GetUserProfile() : nullptr;
    if (!profile)
        return std::nullopt;
    return Profile{profile->ExtUserId, profile->CurrentLocale};
}

std::string PersistentService::InAppExtUserId() const
{
    const auto& core = _models.Core();
    const auto& profile = core ? core->GetUserProfile() : nullptr;
    return profile ? profile->ExtUserId : std::string();
}

// ---- Failures, sign-out and resets: forwarded to their rooms ----

void PersistentService::OnAuthenticationExpire()
{
    _routes.OnAuthenticationExpire();
}

void PersistentService::OnInternetConnectionHandle(bool hasInternet)
{
    _routes.OnInternetConnectionHandle(hasInternet);
}

void PersistentService::RefreshTokenRequestExceptionHandler(std::exception_ptr exception,
                                                            RetryAction retryMethod)
{
    _routes.RefreshTokenRequestExceptionHandler(std::move(exception), std::move(retryMethod));
}

void PersistentService::DownloadDataExceptionHandler(std::exception_ptr exception, RetryAction retryMethod)
{
    _routes.DownloadDataExceptionHandler(std::move(exception), std::move(retryMethod));
}

void PersistentService::DownloadDataExceptionHandlerV2(std::exception_ptr exception, RetryAction retryMethod)
{
    _routes.DownloadDataExceptionHandlerV2(std::move(exception), std::move(retryMethod));
}

void PersistentService::LogoutByUser()
{
    _signOut.LogoutByUser();
}

void PersistentService::OnUserLoggedOut()
{
    _signOut.OnUserLoggedOut();
}

void PersistentService::ResetPersistentData(bool shouldRedirectToLoginScene, bool shouldShowLoadingIndicator)
{
    // Dropped before the reset, so that a retry no popup has heard can't start a download for a
    // user who is being signed out. The overload below, which takes a core model, leaves that
    // retry in place.
    _routes.DropUnheardDownloadRetry();
    _resets.SignOutReset(shouldRedirectToLoginScene, shouldShowLoadingIndicator);
}

void PersistentService::ResetPersistentData(std::shared_ptr<model::CoreGameModel> coreGameModel)
{
    _resets.DataVersionReset(std::move(coreGameModel));
}

void PersistentService::ClearUserCachedData()
{
    _resets.ClearUserCachedData();
}

void PersistentService::ResetCoreGameModelData()
{
    _resets.ResetCoreGameModelData();
}

std::shared_ptr<const model::MissionDataModel> PersistentService::CurrentMissionData()
{
    auto* session = Instance();
    if (session && session->GetMissionDataModel())
        return session->GetMissionDataModel();
    // Reached without a session and also when the session has no mission model. The result is
    // never null, and each such call makes its own model, so callers share no state through it.
    return std::make_shared<model::MissionDataModel>(nullptr);
}
