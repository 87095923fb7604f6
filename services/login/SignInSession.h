#pragma once

#include "engine/rx/Event.h"
#include "foundation/SceneSingleton.h"
#include "services/login/LoginModel.h"
#include "services/login/ports/ISignInSession.h"
#include "services/shell/ports/ConnectionErrorSource.h"

#include <functional>

// The session object as far as sign-in needs it: the token record, the start of loading, the
// error route of the renewal at start, the sign-out reset and the cache clearing. The full
// session object (data models, loading steps, the other error routes) takes its place later.
class SignInSession : public SceneSingleton<SignInSession>,
                      public ISignInSession,
                      public ConnectionErrorSource {
public:
    enum class LoadStep { None, LoadStart };

    // The connection popup listens here; the action renews again.
    engine::rx::Event<std::function<void()>> OnConnectionErrorEvent;
    engine::rx::Event<std::function<void()>>& ConnectionErrorEvent() override
    {
        return OnConnectionErrorEvent;
    }

    LoginModel& GetLoginModel() override { return _loginModel; }
    // Selects the API base of the stored region, clears both flags and starts loading.
    void OnUserLoggedIn() override;
    // Status 0 (no answer, time-outs included) and 5xx raise OnConnectionErrorEvent with the retry.
    // Any other answer (400, 401, 403: a rejected refresh token) and any error that is not a
    // WebError sign out, so the sign-in page shows instead of retrying a dead token forever.
    void RefreshTokenRequestExceptionHandler(std::exception_ptr exception,
                                             std::function<void()> retryMethod) override;
    void OnUserLoggedOut() override;
    void ClearUserCachedData() override;
    // The sign-out reset: navigation memory, caches, flags, the token file and every preference;
    // then "Login" when asked.
    void ResetPersistentData(bool shouldRedirectToLoginScene);

    bool IsEssentialDataWasLoaded() const { return _isEssentialDataWasLoaded; }
    bool IsAllDataWasLoaded() const { return _isAllDataWasLoaded; }
    LoadStep Step() const { return _step; }

protected:
    void Awake() override;

private:
    LoginModel _loginModel{};
    bool _isEssentialDataWasLoaded{false};
    bool _isAllDataWasLoaded{false};
    LoadStep _step{LoadStep::None};
};
