/*
 * Holds the loading state and the token record across sign-in and sign-out, and wipes the user's
 * local data when a session ends. A failed renewal either raises OnConnectionErrorEvent with a
 * retry or ends in ResetPersistentData, which leads back to the login scene. ClearUserCachedData
 * is part of that reset and is also called alone by the sign-in screen after a version change.
 */
#include "services/login/SignInSession.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/ApiService.h"
#include "services/scenes/SceneTable.h"
#include "services/scenes/ScenesManager.h"

void SignInSession::Awake()
{
    // The base class runs first because the next test relies on the instance it settles; an object
    // that is not the instance does not become the current session.
    SceneSingleton<SignInSession>::Awake();
    if (Instance() == this)
        ISignInSession::SetCurrent(this);
}

// The region must already be in _loginModel. Resetting the flags makes a second sign-in in the
// same run load its data anew.
void SignInSession::OnUserLoggedIn()
{
    if (ApiService* api = ApiService::Instance())
        api->SwitchServer(_loginModel.RegionCode);
    _isEssentialDataWasLoaded = false;
    _isAllDataWasLoaded = false;
    _step = LoadStep::LoadStart;
}

void SignInSession::RefreshTokenRequestExceptionHandler(std::exception_ptr exception,
                                                        std::function<void()> retryMethod)
{
    engine::Debug::LogError("Download data fail with exception: " + engine::rx::ErrorMessage(exception));
    if (auto web = engine::rx::ErrorAs<WebError>(exception)) {
        if (web->StatusCode == 0 || web->StatusCode >= 500) {
            engine::Debug::LogWarning("Connection error, please check");
            // Without a listener the retry is lost, yet the tokens are kept, as this branch does
            // not sign out.
            if (!OnConnectionErrorEvent.HasListeners())
                engine::Debug::LogError("No connection popup listens; the renewal cannot be retried");
            OnConnectionErrorEvent.Raise(std::move(retryMethod));
            return;
        }
        engine::Debug::LogWarning("The identity service refused the stored sign-in (status " +
                                  std::to_string(web->StatusCode) + "), Force Logout");
    } else {
        engine::Debug::LogWarning("System error, Force Logout");
    }
    OnUserLoggedOut();
}

void SignInSession::OnUserLoggedOut()
{
    ResetPersistentData(true);
}

void SignInSession::ResetPersistentData(bool shouldRedirectToLoginScene)
{
    ScenesManager::SetRecentPanel("");
    ScenesManager::SetRecentEpisode(-1);
    ScenesManager::SetRecentEpisodeCarouselIndex(0);
    ScenesManager::SetWasShowedWifiSlider(0);
    ScenesManager::RecentMissionScrollVerticalValue = 1;
    // Leaves the token file in place because of its name; _loginModel.Clear below deals with it.
    // The scene load comes last, so the login screen starts after the reset.
    ClearUserCachedData();
    _isEssentialDataWasLoaded = false;
    _isAllDataWasLoaded = false;
    _step = LoadStep::None;
    if (ScenesManager* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel("", std::nullopt, std::nullopt, -1, -1);
    _loginModel.Clear();
    platform::PlayerPrefs::DeleteAll();
    platform::PlayerPrefs::Save();
    if (shouldRedirectToLoginScene)
        engine::SceneManager::LoadSceneAsync(SceneTable::Login);
}

void SignInSession::ClearUserCachedData()
{
    const std::string& folder = engine::Application::persistentDataPath();
    for (const std::string& file : platform::Directory::GetFiles(folder))
        if (platform::Path::GetFileName(file).find("login") == std::string::npos)
            if (auto status = platform::File::Delete(file); !status)
                engine::Debug::LogError("Cannot delete a cache file: " + status.error());
    for (const std::string& sub : platform::Directory::GetDirectories(folder))
        if (auto status = platform::Directory::Delete(sub); !status)
            engine::Debug::LogError("Cannot delete a cache folder: " + status.error());
}
