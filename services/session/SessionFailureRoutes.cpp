/*
 * Turns session failures into a token renewal, a return to the sign-in scene, a retry offered
 * through a popup, or a sign-out. Connect hooks the 401 event and the connectivity change, while
 * the exception handlers are given an error together with the step to run again. How far the
 * start-up chain has come decides what a 401 or a returning network leads to. A failed renewal
 * ends the session only when TokenSession::RefusesSession says so. A download retry that finds no
 * listener waits in a single slot until it is taken, replaced or dropped.
 */
#include "services/session/SessionFailureRoutes.h"

#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "services/ApiService.h"
#include "services/connectivity/InternetConnectionService.h"
#include "services/login/TokenSession.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "services/session/SessionModels.h"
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
    // Both callbacks capture a weak handle instead of `this`, so an event that arrives after the
    // routes are destroyed finds null and does nothing.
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
        Debug::LogError("The connectivity service must exist before the session object", &_session);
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
    Debug::LogWarning("OnAuthenticationExpire, need refresh token", &_session);
    // A 401 that comes in during a sign-out is ignored, since a renewal now would fetch tokens for
    // a session that is being closed.
    if (_session.IsSigningOut())
        return;
    if (_chain.IsAllDataLoaded()) {
        // One renewal at a time: a 401 while it runs waits for its answer.
        if (IsRenewingAccessToken())
            return;
        // The indicator goes up before the request and comes down with its answer, in the success
        // branch of RenewAccessToken or in OnRenewalFailed.
        _session.PlayFullScreenLoadingIndicator();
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
        // A missing client takes the path of a failed request, so the indicator raised by the
        // caller is still removed.
        OnRenewalFailed(std::make_exception_ptr(std::runtime_error("No backend client")));
        return;
    }
    auto self = _weak.GetWeakPtr();
    api->Tokens().Renew([self](std::exception_ptr error) {
        auto* routes = self.Get();
        if (!routes)
            return;
        // A null error means success. Only the indicator is removed then; the request that met the
        // 401 is not sent again from here.
        if (error) {
            routes->OnRenewalFailed(error);
            return;
        }
        routes->_session.StopLoadingIndicator();
    });
}

void SessionFailureRoutes::OnRenewalFailed(std::exception_ptr error)
{
    _session.StopLoadingIndicator();
    if (!TokenSession::RefusesSession(error)) {
        // No answer, a server fault, a time-out or a request to wait: the session and its data stay.
        Debug::LogWarning("Can not refresh access token: " + model::FailureText(error) + ", retry offered",
                          &_session);
        auto self = _weak.GetWeakPtr();
        // The popup may run this much later, when another 401 has already started a renewal or a
        // sign-out has begun, so both are checked at that moment. If the new renewal fails without
        // a refusal, OnRenewalFailed offers the same retry again.
        _session.OnConnectionErrorEvent.Raise([self] {
            auto* routes = self.Get();
            if (routes && !routes->IsRenewingAccessToken() && !routes->_session.IsSigningOut()) {
                routes->_session.PlayFullScreenLoadingIndicator();
                routes->RenewAccessToken();
            }
        });
        return;
    }
    Debug::LogError("Can not refresh access token: " + model::FailureText(error) + ", logout now!",
                    &_session);
    _session.OnUserLoggedOut();
}

void SessionFailureRoutes::RefreshTokenRequestExceptionHandler(std::exception_ptr exception,
                                                               RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), &_session);
    if (!TokenSession::RefusesSession(exception)) {
        Debug::LogWarning("Connection error, please check", &_session);
        // This retry is not kept the way OfferDownloadRetry keeps one, so a popup must already be
        // listening when the event is raised.
        if (!_session.OnConnectionErrorEvent.HasListeners())
            Debug::LogError("No connection popup listens; the renewal cannot be retried", &_session);
        _session.OnConnectionErrorEvent.Raise(std::move(retryMethod));
        return;
    }
    Breadcrumb("RefreshTokenRequestExceptionHandler: " + BreadcrumbReason(exception));
    if (!engine::rx::ErrorAs<WebError>(exception))
        Debug::LogWarning("System error, Force Logout", &_session);
    _session.OnUserLoggedOut();
}

void SessionFailureRoutes::DownloadDataExceptionHandler(std::exception_ptr exception, RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), &_session);
    // Status 500 offers the retry, and so does a 401 with OfMedium set; a 401 without it falls
    // through to the sign-out. An exception that is not a WebError leaves `web` null and falls
    // through as well.
    if (auto web = engine::rx::ErrorAs<WebError>(exception);
        web && (web->StatusCode != 401 || web->OfMedium)) {
        if (!_session.OnDownloadErrorEvent.HasListeners())
            Debug::LogError("DownloadDataExceptionHandler::Invalid case", &_session);
        OfferDownloadRetry(std::move(retryMethod));
        return;
    }
    Breadcrumb("DownloadDataExceptionHandler: " + BreadcrumbReason(exception));
    _session.OnUserLoggedOut();
}

// The exception is only logged and never decides the outcome, so even a 401 leads to a retry here
// and not to a sign-out.
void SessionFailureRoutes::DownloadDataExceptionHandlerV2(std::exception_ptr exception,
                                                          RetryAction retryMethod)
{
    Debug::LogError("Download data fail with exception: " + model::FailureText(exception), &_session);
    OfferDownloadRetry(std::move(retryMethod));
}

void SessionFailureRoutes::OfferDownloadRetry(RetryAction retry)
{
    if (_session.OnDownloadErrorEvent.HasListeners()) {
        // The newest failure wins: an older kept retry is dropped before the event is raised, so
        // no popup can pick up a stale step afterwards.
        _unheardDownloadRetry = nullptr;
        _session.OnDownloadErrorEvent.Raise(std::move(retry));
        return;
    }
    // A step that failed would otherwise wait for good behind "Loading...".
    Debug::LogWarning("No download popup is up yet; the retry waits for the next one", &_session);
    // There is one slot, so a second unheard failure replaces the first.
    _unheardDownloadRetry = std::move(retry);
}

SessionFailureRoutes::RetryAction SessionFailureRoutes::TakeUnheardDownloadRetry()
{
    // The exchange empties the slot while reading it, so a retry is handed out once; with nothing
    // kept the caller gets an empty function.
    return std::exchange(_unheardDownloadRetry, nullptr);
}

// Resumes at the earliest stage that is not finished, testing them in load order. With basic info
// and essential data present but the current module's content missing, for example, just
// LoadTrainingModule runs; with that content present too, the background load runs unless all data
// is there.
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
        _session.OnUserLoggedIn();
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
