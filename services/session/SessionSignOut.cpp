/*
 * Ends a trainee's session in two stages: queued work is given a chance to go out, then the
 * session's data is reset. LogoutByUser asks the identity service first and goes on to
 * OnUserLoggedOut on success and failure alike; OnUserLoggedOut can also be entered directly. From
 * there an offline session goes straight to Reset, while an online one waits in a coroutine for
 * the uploads before it gets there. _isSigningOut is raised at the start of that path and lowered
 * in Reset, so a second call in between does nothing.
 */
#include "services/session/SessionSignOut.h"

#include "engine/Debug.h"
#include "engine/Time.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/performance/PerformanceModel.h"
#include "platform/http/HttpClient.h"
#include "services/ApiService.h"
#include "services/session/PersistentService.h"
#include "services/session/SessionModels.h"
#include "services/session/SessionSupport.h"

using engine::Debug;

void SessionSignOut::AppendPlayActivity()
{
    PerformanceActivityRecord record;
    record.DatePlayed = engine::Time::UtcNowTicks();
    record.TimePlayed = _session.TotalSecondsOpenApp();
    _models.Performance()->AddActivityRecord(record);
}

size_t SessionSignOut::UnpostedRecordCount() const
{
    // A model that does not exist counts as zero. With 2 scores, 1 feedback and 3 activity records
    // the result is 6.
    size_t count = 0;
    if (const auto& core = _models.Core())
        count += core->WaitingToPostScores().size() + core->WaitingToPostUserFeedbacks().size();
    if (const auto& performance = _models.Performance())
        count += performance->ActivityRecords().size();
    return count;
}

void SessionSignOut::LogoutByUser()
{
    if (_isSigningOut)
        return;
    // The answer may arrive after this object is gone; the weak pointer then skips the sign-out,
    // and only the analytics logout runs.
    auto self = _weak.GetWeakPtr();
    auto signOut = [self] {
        if (auto* analytics = AnalyticsServiceHelper::Instance())
            analytics->AnalyticsLogout();
        if (auto* out = self.Get())
            out->OnUserLoggedOut();
    };
    ApiService* api = ApiService::Instance();
    if (!api) {
        signOut();
        return;
    }
    api->Logout().Subscribe(
        [signOut](const std::string&) {
            Debug::Log("User logout success!");
            signOut();
        },
        [signOut](std::exception_ptr error) {
            // Best effort: the trainee asked to leave, so the device forgets
            // the tokens even when the identity service did not answer.
            Debug::LogWarning("User logout failed! " + model::FailureText(error));
            signOut();
        });
}

void SessionSignOut::OnUserLoggedOut()
{
    if (_isSigningOut)
        return;
    _isSigningOut = true;
    const auto& performance = _models.Performance();
    if (performance && performance->GetPerformanceDataV3()) {
        // Recorded before the post, so the new record can go out with it, and before ResetAppTick,
        // since it reads the session's open time.
        AppendPlayActivity();
        performance->PostPerformanceRecordsActivity();
    }
    _session.ResetAppTick();
    // The wait is a coroutine of the session, so an inactive session takes the immediate path too.
    if (!session_support::NetworkReachable() || !_session.isActiveAndEnabled()) {
        Reset(false);
        return;
    }
    // What the trainee earned goes out first; what cannot waits in the trainee's queue files.
    if (const auto& core = _models.Core())
        core->OnSyncData();
    _session.PlayFullScreenLoadingIndicator();
    _session.StartCoroutine(PostQueuedWorkThenReset());
}

engine::Routine SessionSignOut::PostQueuedWorkThenReset()
{
    float waited = 0;
    // Idleness is tested before the first yield, so with nothing in flight no frame is lost.
    // Unscaled time keeps a changed time scale from stretching the limit: at 5 seconds and frames
    // of 0.5, the wait gives up after ten frames.
    while (waited < _session._signOutPostSeconds) {
        const auto& performance = _models.Performance();
        const bool performanceIdle = !performance || performance->UploadsInFlight() == 0;
        if (performanceIdle && platform::http::HttpClient::Current().activeCount() == 0)
            break;
        co_yield engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    Reset(true);
}

void SessionSignOut::Reset(bool afterPosting)
{
    // Counted before the reset, which clears the models the count is read from.
    const size_t left = UnpostedRecordCount();
    if (left > 0)
        Debug::LogWarning("Sign-out: " + std::to_string(left) +
                              " records could not be posted; they wait for this trainee's next sign-in",
                          &_session);
    else if (afterPosting)
        Debug::Log("Sign-out: every queued record was posted", &_session);
    // Lowered before the reset, so IsSigningOut() already reads false for whatever the reset
    // calls.
    _isSigningOut = false;
    // Waits for nothing: a renewal still under way is dropped by the token owner.
    _session.ResetPersistentData(true, true);
}
