#pragma once

#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/WeakFactory.h"

#include <cstddef>
#include <cstdint>

class SessionLoadingIndicator;
class SessionModels;

namespace engine {
class Component;
}

// The sign-out: the trainee's own (the identity service's logout, best effort) and the one the
// failure routes force. The play activity of the run is recorded first; online, the queued
// scores, feedback and activity get up to `kPostSeconds` to go out, then `resetDue` is raised
// for the sign-out reset. Offline it is raised at once. It also measures the play time since
// the app was opened or resumed. It works on the trainee's models and the loading overlay; the
// session object (`host`) runs its waiting routine and names its log lines.
class SessionSignOut {
public:
    static constexpr float kPostSeconds = 5;

    SessionSignOut(SessionModels& models, SessionLoadingIndicator& indicator, engine::Component& host)
        : _models(models), _indicator(indicator), _host(host)
    {}
    SessionSignOut(const SessionSignOut&) = delete;
    SessionSignOut& operator=(const SessionSignOut&) = delete;

    void LogoutByUser();
    void OnUserLoggedOut();
    bool IsSigningOut() const { return _isSigningOut; }
    // A play-activity record of the time since the measurement started, for the performance model.
    void AppendPlayActivity();
    // Records still waiting to be posted: scores, helpfulness answers and play activity.
    size_t UnpostedRecordCount() const;
    // The play time measurement starts again now.
    void ResetAppTick();
    int64_t TotalSecondsOpenApp() const;
    // The posting is over (or skipped): the session's data is to be reset and "Login" shown.
    engine::Signal<>& resetDue() { return _resetDue; }

private:
    engine::Routine PostQueuedWorkThenReset();
    void Reset(bool afterPosting);

    SessionModels& _models;
    SessionLoadingIndicator& _indicator;
    engine::Component& _host;
    engine::Signal<> _resetDue;
    int64_t _appTick{0};
    bool _isSigningOut{false};
    engine::WeakFactory<SessionSignOut> _weak{this};
};
