#pragma once

#include "engine/Routine.h"
#include "engine/WeakFactory.h"

#include <cstddef>

class PersistentService;
class SessionModels;

// The sign-out: the trainee's own (the identity service's logout, best effort) and the one the
// failure routes force. The play activity of the run is recorded first; online, the queued
// scores, feedback and activity get up to `PostSeconds()` of the session to go out, then the
// sign-out reset runs. Offline it runs at once.
class SessionSignOut {
public:
    SessionSignOut(PersistentService& session, SessionModels& models) : _session(session), _models(models) {}
    SessionSignOut(const SessionSignOut&) = delete;
    SessionSignOut& operator=(const SessionSignOut&) = delete;

    void LogoutByUser();
    void OnUserLoggedOut();
    bool IsSigningOut() const { return _isSigningOut; }
    // A play-activity record of the time since the measurement started, for the performance model.
    void AppendPlayActivity();
    // Records still waiting to be posted: scores, helpfulness answers and play activity.
    size_t UnpostedRecordCount() const;

private:
    engine::Routine PostQueuedWorkThenReset();
    void Reset(bool afterPosting);

    PersistentService& _session;
    SessionModels& _models;
    bool _isSigningOut{false};
    engine::WeakFactory<SessionSignOut> _weak{this};
};
