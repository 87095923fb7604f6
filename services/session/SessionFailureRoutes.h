#pragma once

#include "engine/Signal.h"
#include "engine/WeakFactory.h"
#include "engine/rx/Event.h"

#include <exception>
#include <functional>

class SessionLoadingIndicator;
class SessionModels;
class SessionSignOut;
class StartupChain;

namespace engine {
class Object;
}

// Where the session's failures go: the application-wide 401 (renewal once loaded, back to
// "Login" while loading), the token renewal's failures (a dead refresh token signs out, anything
// else offers the connection popup's retry), the data and content download routes that
// `PersistentServicePorts::Classify` picks, and the network coming back. It works on the
// trainee's models, the start-up chain, the sign-out and the loading overlay, offers its retries
// on the session's connection-error and download-error events, and names the session object in
// its log lines.
class SessionFailureRoutes {
public:
    using RetryAction = std::function<void()>;
    using RetryEvent = engine::rx::Event<RetryAction>;

    struct Parts {
        SessionModels& models;
        StartupChain& chain;
        SessionSignOut& signOut;
        SessionLoadingIndicator& indicator;
        RetryEvent& connectionErrors;
        RetryEvent& downloadErrors;
        const engine::Object& logContext;
    };

    explicit SessionFailureRoutes(const Parts& parts)
        : _models(parts.models), _chain(parts.chain), _signOut(parts.signOut), _indicator(parts.indicator),
          _connectionErrors(parts.connectionErrors), _downloadErrors(parts.downloadErrors),
          _logContext(parts.logContext)
    {}
    SessionFailureRoutes(const SessionFailureRoutes&) = delete;
    SessionFailureRoutes& operator=(const SessionFailureRoutes&) = delete;

    // Listens to the 401 event and to the connectivity service while the session is enabled.
    void Connect();
    void Disconnect();

    void OnAuthenticationExpire();
    void OnInternetConnectionHandle(bool hasInternet);
    void RefreshTokenRequestExceptionHandler(std::exception_ptr exception, RetryAction retryMethod);
    void DownloadDataExceptionHandler(std::exception_ptr exception, RetryAction retryMethod);
    void DownloadDataExceptionHandlerV2(std::exception_ptr exception, RetryAction retryMethod);
    bool IsRenewingAccessToken() const;
    // The retry of a failure raised while no download popup listened (the first "Main" still
    // loading, a game scene): the next popup that starts shows it. Taken once; dropped when the
    // load starts again or the trainee signs out.
    RetryAction TakeUnheardDownloadRetry();
    void DropUnheardDownloadRetry() { _unheardDownloadRetry = nullptr; }

private:
    void OfferDownloadRetry(RetryAction retry);
    void RenewAccessToken();
    void OnRenewalFailed(std::exception_ptr error);

    SessionModels& _models;
    StartupChain& _chain;
    SessionSignOut& _signOut;
    SessionLoadingIndicator& _indicator;
    RetryEvent& _connectionErrors;
    RetryEvent& _downloadErrors;
    const engine::Object& _logContext;
    engine::Connection _authenticationErrors;
    engine::rx::EventToken _reachabilityToken;
    RetryAction _unheardDownloadRetry;
    engine::WeakFactory<SessionFailureRoutes> _weak{this};
};
