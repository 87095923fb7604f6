/*
 * Takes a sign-out from the request to the signal that asks for the data reset. LogoutByUser tells
 * the identity service and then joins OnUserLoggedOut, which can also be called directly. That
 * method records the play time, then either goes straight to Reset or starts a coroutine that
 * waits a limited time for the uploads. Both ways end in Reset, which raises the signal. The
 * signing-out flag is held from OnUserLoggedOut until Reset, so a second call during the wait does
 * nothing.
 */
#include "services/session/SessionSignOut.h"

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/performance/PerformanceModel.h"
#include "platform/http/HttpClient.h"
#include "services/ApiService.h"
#include "services/loading/SessionLoadingIndicator.h"
#include "services/session/SessionModels.h"
#include "services/session/SessionSupport.h"

using engine::Debug;

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

} // namespace

void SessionSignOut::ResetAppTick()
{
    _appTick = engine::Time::LocalNowTicks();
}

int64_t SessionSignOut::TotalSecondsOpenApp() const
{
    // Whole seconds, with the rest cut off: 25,000,000 ticks give 2. ResetAppTick must have run
    // before, since the start tick is 0 until then and the result would be the whole clock
    // reading.
    return (engine::Time::LocalNowTicks() - _appTick) / kTicksPerSecond;
}

// Needs a performance model, which is used here without a check. The date is in UTC, while the
// duration is a difference of two local clock readings.
void SessionSignOut::AppendPlayActivity()
{
    PerformanceActivityRecord record;
    record.DatePlayed = engine::Time::UtcNowTicks();
    record.TimePlayed = TotalSecondsOpenApp();
    _models.Performance()->AddActivityRecord(record);
}

size_t SessionSignOut::UnpostedRecordCount() const
{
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
    auto self = _weak.GetWeakPtr();
    // Shared by the three outcomes: no client, success and failure. The answer may arrive after
    // this object is gone, hence the weak pointer; the analytics logout runs even then.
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
        // Has to run before ResetAppTick below, which would bring the recorded play time down to
        // about zero.
        AppendPlayActivity();
        performance->PostPerformanceRecordsActivity();
    }
    ResetAppTick();
    // The wait needs a network to post over and an active host to run the coroutine; lacking
    // either, the reset follows at once and the records stay queued.
    if (!session_support::NetworkReachable() || !_host.isActiveAndEnabled()) {
        Reset(false);
        return;
    }
    // What the trainee earned goes out first; what cannot waits in the trainee's queue files.
    if (const auto& core = _models.Core())
        core->OnSyncData();
    _indicator.PlayFullScreenLoadingIndicator();
    _host.StartCoroutine(PostQueuedWorkThenReset());
}

engine::Routine SessionSignOut::PostQueuedWorkThenReset()
{
    float waited = 0;
    // Leaves early once no performance upload is in flight and the HTTP client has no active
    // request. Otherwise it gives up after kPostSeconds, about 300 frames at 60 frames a second.
    // Unscaled time keeps the limit working when the game time is paused.
    while (waited < kPostSeconds) {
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
    // Counted before the signal, because the sign-out reset replaces the models. Two scores, one
    // feedback and three activity records give 6.
    const size_t left = UnpostedRecordCount();
    if (left > 0)
        Debug::LogWarning("Sign-out: " + std::to_string(left) +
                              " records could not be posted; they wait for this trainee's next sign-in",
                          &_host);
    else if (afterPosting)
        Debug::Log("Sign-out: every queued record was posted", &_host);
    _isSigningOut = false;
    // Waits for nothing: a renewal still under way is dropped by the token owner.
    _resetDue.Emit();
}
