#include "services/session/SessionFailureRoutes.h"

#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "services/ApiService.h"
#include "services/connectivity/InternetConnectionService.h"
#include "services/loading/SessionLoadingIndicator.h"
#include "services/login/TokenSession.h"
#include "services/scenes/SceneNames.h"
#include "services/session/SessionModels.h"
#include "services/session/SessionSignOut.h"
#include "services/session/SessionSupport.h"
#include "services/session/StartupChain.h"

#include <stdexcept>
#include <utility>

using engine::Debug;
using session_support::Breadcrumb;

namespace {

// What a failure breadcrumb says: the status and a fixed reason, never the answer's body, which
// goes to a third party.
std::string BreadcrumbReason(const std::exception_ptr& error)
{
    // A WebError with status 0 gives "status 0, the request failed". An exception of another type
    // gives only the fixed text at the end, so its own message stays out of the breadcrumb.
    if (auto web = engine::rx::ErrorAs<WebError>(error)) {
        if (web->StatusCode == 401)
            return "status 401, the credentials were refused";
        return "status " + std::to_string(web->StatusCode) + ", the request failed";
    }
    return "not an HTTP error";
}

} // namespace

void SessionFailureRoutes::Connect()
{
    auto self = _weak.GetWeakPtr();
    _authenticationErrors = WebRequestHelper::OnAuthenticationError.Connect([self] {
        if (auto* routes = self.Get())
            routes->OnAuthenticationExpire();
    });
    if (auto* connection = InternetConnectionService::Instance())
        _reachabilityToken = connection->OnInternetReachableChange.Add([self](bool hasInternet) {
            if (auto* routes = self.Get())
                routes->OnInternetConnectionHandle(hasInternet);
        });
    else
        Debug::LogError("The connectivity service must exist before the session object", &_logContext);
}

void SessionFailureRoutes::Disconnect()
{
    _authenticationErrors.Disconnect();
    // Looked up again because the service may be gone by now; the token is cleared either way.
    if (auto* connection = InternetConnectionService::Instance())
        connection->OnInternetReachableChange.Remove(_reachabilityToken);
    _reachabilityToken = {};
}

bool SessionFailureRoutes::IsRenewingAccessToken() const
{
    ApiService* api = ApiService::Instance();
    return api && api->Tokens().IsRenewing();
}

void SessionFailureRoutes::OnAuthenticationExpire()
{
    Debug::LogWarning("OnAuthenticationExpire, need refresh token", &_logContext);
    if (_signOut.IsSigningOut())
        return;
    if (_chain.IsAllDataLoaded()) {
        // One renewal at a time: a 401 while it runs waits for its answer.
        if (IsRenewingAccessToken())
            return;
        _indicator.PlayFullScreenLoadingIndicator();
        RenewAccessToken();
        return;
    }
    // The sign-in screen renews the tokens and starts loading again. While it is up it does so
    // already: a second screen would spend the same refresh token a second time.
    auto* active = engine::SceneManager::GetActiveScene();
    if (active && active->name() == SceneNames::Login)
        return;
    _chain.Halt();
    if (const auto& core = _models.Core())
        core->ResetDownloadFlag();
    engine::SceneManager::LoadScene(SceneNames::Login);
}

void SessionFailureRoutes::RenewAccessToken()
{
    ApiService* api = ApiService::Instance();
    if (!api) {
        OnRenewalFailed(std::make_exception_ptr(std::runtime_error("No backend client")));
        return;
    }
    auto self = _weak.GetWeakPtr();
    api->Tokens().Renew([self](std::exception_ptr error) {
        auto* routes = self.Get();
        if (!routes)
            return;
        if (error) {
            routes->OnRenewalFailed(error);
            return;
        }
        routes->_indicator.StopLoadingIndicator();
    });
}

void SessionFailureRoutes::OnRenewalFailed(std::exception_ptr error)
{
    _indicator.StopLoadingIndicator();
    if (!TokenSession::RefusesSession(error)) {
        // No answer, a server fault, a time-out or a request to wait: the session and its data stay.
        Debug::LogWarning("Can not refresh access token: " + model::FailureText(error) + ", retry offered",
                          &_logContext);
        auto self = _weak.GetWeakPtr();
        _connectionErrors.Raise([self] {
            auto* routes = self.Get();
            if (routes && !routes->IsRenewingAccessToken() && !routes->_signOut.IsSigningOut()) {
                routes->_indicator.PlayFullScreenLoadingIndicator();
                routes->RenewAccessToken();
            }
        });
        return;
    }
    Debug::LogError("Can not refresh access token: " + model::FailureText(error) + ", logout now!",
                    &_logContext);
    _signOut.OnUserLoggedOut();
}

void SessionFailureRoutes::RefreshTokenRequestExceptionHandler(std::exception_ptr exception,
                                                               RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), &_logContext);
    if (!TokenSession::RefusesSession(exception)) {
        Debug::LogWarning("Connection error, please check", &_logContext);
        if (!_connectionErrors.HasListeners())
            Debug::LogError("No connection popup listens; the renewal cannot be retried", &_logContext);
        _connectionErrors.Raise(std::move(retryMethod));
        return;
    }
    Breadcrumb("RefreshTokenRequestExceptionHandler: " + BreadcrumbReason(exception));
    if (!engine::rx::ErrorAs<WebError>(exception))
        Debug::LogWarning("System error, Force Logout", &_logContext);
    _signOut.OnUserLoggedOut();
}

void SessionFailureRoutes::DownloadDataExceptionHandler(std::exception_ptr exception, RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), &_logContext);
    if (auto web = engine::rx::ErrorAs<WebError>(exception);
        web && (web->StatusCode != 401 || web->OfMedium)) {
        if (!_downloadErrors.HasListeners())
            Debug::LogError("DownloadDataExceptionHandler::Invalid case", &_logContext);
        OfferDownloadRetry(std::move(retryMethod));
        return;
    }
    Breadcrumb("DownloadDataExceptionHandler: " + BreadcrumbReason(exception));
    _signOut.OnUserLoggedOut();
}

void SessionFailureRoutes::DownloadDataExceptionHandlerV2(std::exception_ptr exception,
                                                          RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), &_logContext);
    OfferDownloadRetry(std::move(retryMethod));
}

void SessionFailureRoutes::OfferDownloadRetry(RetryAction retry)
{
    if (_downloadErrors.HasListeners()) {
        _unheardDownloadRetry = nullptr;
        _downloadErrors.Raise(std::move(retry));
        return;
    }
    // A step that failed would otherwise wait for good behind "Loading...".
    Debug::LogWarning("No download popup is up yet; the retry waits for the next one", &_logContext);
    _unheardDownloadRetry = std::move(retry);
}

SessionFailureRoutes::RetryAction SessionFailureRoutes::TakeUnheardDownloadRetry()
{
    // The exchange empties the slot while reading it, so a retry is handed out once; with nothing
    // kept the caller gets an empty function.
    return std::exchange(_unheardDownloadRetry, nullptr);
}

void SessionFailureRoutes::OnInternetConnectionHandle(bool hasInternet)
{
    if (!hasInternet)
        return;
    const auto& core = _models.Core();
    if (!core) {
        engine::SceneManager::LoadScene(SceneNames::Login);
        return;
    }
    if (!core->IsBasicInfoDownloadDone() || !_chain.IsEssentialDataLoaded()) {
        // The load starts again as after a sign-in.
        DropUnheardDownloadRetry();
        _chain.Begin();
        return;
    }
    auto module = core->CurrentTrainingModule();
    if (!module)
        return;
    if (!module->DownloadContentDone) {
        _chain.LoadTrainingModule(module);
        return;
    }
    if (!_chain.IsAllDataLoaded())
        _chain.LoadInBackground();
}
