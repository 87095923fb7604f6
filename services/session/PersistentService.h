#pragma once

#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/rx/Event.h"
#include "engine/rx/Subscription.h"
#include "foundation/SceneSingleton.h"
#include "model/knowledge/AskVoxlaGroupModel.h"
#include "model/records/SurveyModel.h"
#include "services/loading/SessionLoadingIndicator.h"
#include "services/login/LoginModel.h"
#include "services/login/ports/ISignInSession.h"
#include "services/session/SessionFailureRoutes.h"
#include "services/session/SessionLoadStep.h"
#include "services/session/SessionModels.h"
#include "services/session/SessionResets.h"
#include "services/session/SessionSignOut.h"
#include "services/session/StartupChain.h"
#include "services/shell/ports/AnalyticsUserSource.h"
#include "services/shell/ports/ConnectionErrorSource.h"
#include "services/shell/ports/INavigationSession.h"
#include "services/shell/ports/InAppUserSource.h"
#include "services/shell/ports/LoadingSession.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BadgeData;
struct GameScore;
class TasksModel;
class NotesModel;
class ActionLearningModel;
class AskVoxlaModel;
struct TrainingSessionData;
struct TrainingModuleData;

namespace model {
class CoreGameModel;
class PerformanceModel;
class BadgesModel;
class MissionDataModel;
} // namespace model

class PersistentServicePorts;

// The session object: lives from the start scene to the end of the run. It carries the
// application-wide events through which models and screens talk, and is the face of the session's
// rooms (services/session/): the trainee's eight models (`SessionModels`), the start-up load
// (`StartupChain`), the failure routes (`SessionFailureRoutes`), the sign-out (`SessionSignOut`)
// and the resets (`SessionResets`), each given only the parts it calls; the tokens live with the
// backend client (`TokenSession`).
// Screens and models reach it through `Instance()`; screens hold no model of their own.
class PersistentService : public SceneSingleton<PersistentService>,
                          public ISignInSession,
                          public ConnectionErrorSource,
                          public LoadingSession,
                          public INavigationSession,
                          public AnalyticsUserSource,
                          public InAppUserSource {
public:
    using RetryAction = std::function<void()>;
    using BadgeList = std::vector<std::shared_ptr<BadgeData>>;

    using LoadStep = SessionLoadStep;

    PersistentService();
    ~PersistentService() override;

    // ---- Events (a raiser does nothing without handlers) ----
    engine::rx::Event<RetryAction> OnDownloadErrorEvent;
    engine::rx::Event<RetryAction> OnConnectionErrorEvent;
    engine::rx::Event<SurveyModel> OnRequestSubmitSurveyEvent;
    engine::rx::Event<bool> OnRemindPlayToDayGame;
    engine::rx::Event<int32_t> OnBadgeUnlocked;
    engine::rx::Event<BadgeList> OnNewBadgeAwarded;
    engine::rx::Event<BadgeList> OnShowNotificationNewBadgeAwarded;
    engine::rx::Event<> OnCloseNotificationNewBadgeAwarded;
    engine::rx::Event<> OnScoreSubmitted;
    engine::rx::Event<> OnWebviewShow;
    engine::rx::Event<> OnWebViewClosed;
    engine::rx::Event<std::string> OnOpenSurveyInWebview;
    // The survey URL and the action that closes the survey browser.
    engine::rx::Event<std::string, RetryAction> OnSubmitedSurveyInWebView;
    engine::rx::Event<> OnShowCannotReplayMissionPopup;
    engine::rx::Event<> OnShowVirtualCoachWarningPopup;
    // The replay action and the mission name.
    engine::rx::Event<RetryAction, std::string> OnShowReplayMissionPopup;
    engine::rx::Event<AskVoxlaGroupModel::AskVoxlaGroupType> OnShowAskVoxlaHintPopup;
    engine::rx::Event<std::string> OnReplayMission;
    engine::rx::Event<int64_t> OnPlayQuickPlayableGame;

    // ---- Models (replaced by InitializeObjectModels and the resets; never null once enabled) ----
    const std::shared_ptr<model::CoreGameModel>& GetCoreGameModel() const { return _models.Core(); }
    const std::shared_ptr<model::PerformanceModel>& GetPerformanceModel() const
    {
        return _models.Performance();
    }
    const std::shared_ptr<model::BadgesModel>& GetBadgesModel() const { return _models.Badges(); }
    const std::shared_ptr<TasksModel>& GetTasksModel() const { return _models.Tasks(); }
    const std::shared_ptr<NotesModel>& GetNotesModel() const { return _models.Notes(); }
    void SetNotesModel(std::shared_ptr<NotesModel> notes) { _models.SetNotes(std::move(notes)); }
    const std::shared_ptr<ActionLearningModel>& GetActionLearningModel() const
    {
        return _models.ActionLearning();
    }
    const std::shared_ptr<AskVoxlaModel>& GetAskVoxlaModel() const { return _models.AskVoxla(); }
    const std::shared_ptr<model::MissionDataModel>& GetMissionDataModel() const
    {
        return _models.MissionData();
    }
    // The scene's session's mission model for a screen built without one; one whose requests fail
    // (no backend) when there is no session.
    static std::shared_ptr<const model::MissionDataModel> CurrentMissionData();
    void SetAskVoxlaModel(std::shared_ptr<AskVoxlaModel> model) { _models.SetAskVoxla(std::move(model)); }

    // ---- Start-up loading ----
    void OnUserLoggedIn() override;
    void LoadTrainingModule(const std::shared_ptr<TrainingModuleData>& module);
    void AddTrainingScores(std::vector<GameScore> scores);
    bool SyncUserData();
    void OnLoadLanguage(const std::string& language);
    void SettingMusic(bool on);
    void SettingSFX(bool on);
    void PlayLoadingIndicator();
    void PlayFullScreenLoadingIndicator();
    void StopLoadingIndicator();
    void ResetAppTick();
    std::shared_ptr<TrainingSessionData> GetTrainingSession() const;

    bool IsEssentialDataWasLoaded() const override { return _chain.IsEssentialDataLoaded(); }
    bool IsAllDataWasLoaded() const { return _chain.IsAllDataLoaded(); }
    LoadStep Step() const { return _chain.Step(); }
    bool IsShowMission() const override { return _chain.IsShowMission(); }
    int64_t TotalSecondsOpenApp() const { return _signOut.TotalSecondsOpenApp(); }
    const std::string& BaseAssetUrl() const { return _chain.BaseAssetUrl(); }
    void SetBaseAssetUrl(std::string url) { _chain.SetBaseAssetUrl(std::move(url)); }
    int64_t QuickPlayableGameId() const { return _quickPlayableGameId; }
    void SetQuickPlayableGameId(int64_t id) { _quickPlayableGameId = id; }
    const std::string& PersistentDataPath() const { return _models.Folder(); }

    // Settings the models are made with, set in the scene: the content-archive password (never
    // logged) and the scheme put in front of scheme-relative media URLs.
    void SetContentSettings(std::string archivePassword, std::string assetProtocol);
    const std::string& ContentArchivePassword() const { return _models.ArchivePassword(); }
    const std::string& AssetProtocol() const { return _models.AssetProtocol(); }

    // Preference-backed ("IsViewedWelcomeScreen" "true"/"false"; "RecentViewedInstructionModuleId", -1 when
    // missing).
    static bool GetIsViewedWelcomeScreen();
    static void SetIsViewedWelcomeScreenPreference(bool viewed);
    static int32_t RecentViewedInstructionModuleId();
    static void SetRecentViewedInstructionModuleId(int32_t id);

    // ---- Failures, renewal, logout and reset ----
    void OnAuthenticationExpire();
    void OnInternetConnectionHandle(bool hasInternet);
    void RefreshTokenRequestExceptionHandler(std::exception_ptr exception, RetryAction retryMethod) override;
    void DownloadDataExceptionHandler(std::exception_ptr exception, RetryAction retryMethod);
    void DownloadDataExceptionHandlerV2(std::exception_ptr exception, RetryAction retryMethod);
    void OnUserLoggedOut() override;
    void ResetPersistentData(bool shouldRedirectToLoginScene, bool shouldShowLoadingIndicator);
    void ResetPersistentData(std::shared_ptr<model::CoreGameModel> coreGameModel);
    void ClearUserCachedData() override;
    void ResetCoreGameModelData();
    // The trainee's own sign-out (settings screen): the identity service's logout is best effort;
    // local state is cleared whatever it answers.
    void LogoutByUser();
    // The retry of a download failure that no popup heard, for the download popup when it starts.
    RetryAction TakeUnheardDownloadRetry() { return _routes.TakeUnheardDownloadRetry(); }
    // Whether a token renewal is under way; further 401s wait for it.
    bool IsRenewingAccessToken() const { return _routes.IsRenewingAccessToken(); }
    // Whether the sign-out is posting the queued work before the reset.
    bool IsSigningOut() const { return _signOut.IsSigningOut(); }

    // ---- Ports the shell and sign-in read ----
    // The token owner's record (services/login/TokenSession), read only: the owner writes it.
    const LoginModel& GetLoginModel() const;
    engine::rx::Event<RetryAction>& ConnectionErrorEvent() override { return OnConnectionErrorEvent; }
    bool IsViewedWelcomeScreen() const override { return GetIsViewedWelcomeScreen(); }
    void SetIsViewedWelcomeScreen(bool viewed) override { SetIsViewedWelcomeScreenPreference(viewed); }
    int CompanyDatabaseId() const override;
    std::optional<Profile> AnalyticsUserProfile() const override;
    std::string InAppExtUserId() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Declared in the order they are made: each room is given the parts before it that it calls,
    // and this object only as the host of its routines and the name in its log lines.
    SessionModels _models{};
    SessionLoadingIndicator _loadingIndicator{};
    StartupChain _chain{_models, *this};
    SessionSignOut _signOut{_models, _loadingIndicator, *this};
    SessionResets _resets{_models, _chain, _loadingIndicator, *this};
    SessionFailureRoutes _routes{
        {_models, _chain, _signOut, _loadingIndicator, OnConnectionErrorEvent, OnDownloadErrorEvent, *this}};
    // The sign-out's end runs the sign-out reset.
    engine::Connection _signOutReset;
    int64_t _quickPlayableGameId{0};
};
