/*
 * Stands between the models and the session: it turns what the models ask for into session calls,
 * raised events and analytics reports. The methods that need the session look it up on each call
 * and, when it is gone, do nothing or return a neutral value. Download failures take the longest
 * path: RouteFailure lets Classify choose a route and build the exception, then passes that and
 * the retry to the matching session handler.
 */
#include "services/session/PersistentServicePorts.h"

#include "foundation/web/WebError.h"
#include "model/CoreGameModel.h"
#include "model/notes/NotesModel.h"
#include "model/tasks/TasksModel.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/session/PersistentService.h"

#include <stdexcept>

using model::DownloadFailureKind;
using session_ports::FailureSource;

namespace {

// Failures of what arrived rather than of who asked: the kinds only an archive transfer reports,
// and an answer that cannot be read (a transfer's wrong range or length, or a malformed badges,
// tasks or performance answer). They are offered again; only a refused credential signs out.
bool IsContentFailure(const model::DownloadFailure& failure)
{
    switch (failure.kind) {
    case DownloadFailureKind::Aborted:
    case DownloadFailureKind::TimedOut:
    case DownloadFailureKind::Extraction:
    case DownloadFailureKind::LocalFile:
    case DownloadFailureKind::RefusedUrl:
    case DownloadFailureKind::BadAnswer:
    case DownloadFailureKind::MediumStatus:
        return true;
    case DownloadFailureKind::Connection:
    case DownloadFailureKind::HttpStatus:
        return false;
    }
    // The switch has no default, so a compiler that checks switches can point out a newly added
    // kind. This line is reached only by a value outside the listed ones.
    return false;
}

std::exception_ptr ErrorOf(const model::DownloadFailure& failure)
{
    // The status code survives only for the two status kinds. A lost connection, a timeout and an
    // abort become web errors built without a status, and the rest, such as Extraction or
    // BadAnswer, become plain runtime errors that carry just the message.
    switch (failure.kind) {
    case DownloadFailureKind::HttpStatus:
        return std::make_exception_ptr(WebError(failure.message, failure.message, failure.statusCode));
    case DownloadFailureKind::MediumStatus: {
        WebError medium(failure.message, failure.message, failure.statusCode);
        // This mark is what tells the error from the HttpStatus one above, which is built from the
        // same message and status.
        medium.OfMedium = true;
        return std::make_exception_ptr(std::move(medium));
    }
    case DownloadFailureKind::Connection:
    case DownloadFailureKind::TimedOut:
    case DownloadFailureKind::Aborted:
        return std::make_exception_ptr(WebError(failure.message, failure.message));
    default:
        return std::make_exception_ptr(std::runtime_error(failure.message));
    }
}

} // namespace

PersistentServicePorts::PersistentServicePorts(PersistentService* session) : _session(session) {}

// Source and kind decide the route together. From a source other than Core, an HttpStatus failure
// with 401 goes to DataDownload as a web error with that status, while a TimedOut one goes to
// ContentDownload. From Core, even a Connection failure goes to ContentDownload.
PersistentServicePorts::RoutedFailure PersistentServicePorts::Classify(FailureSource source,
                                                                       const model::DownloadFailure& failure)
{
    // The core model reports its basic-information and module failures as bad answers without
    // their cause, and offers each again; its guideline files fail as status-0 web errors, which
    // the data route would offer again as well. A 401 among them has been taken by the
    // authentication-error route already.
    const bool content = source == FailureSource::Core || IsContentFailure(failure);
    // The notes model reports a request that got no answer as a bad answer without status.
    if (source == FailureSource::Notes && failure.kind == DownloadFailureKind::BadAnswer &&
        failure.statusCode == 0) {
        // The kind is changed on a copy and before ErrorOf runs, so that the exception becomes a
        // web error and not a runtime error. A notes BadAnswer with status 500 does not come here:
        // it stays a runtime error on the content route.
        model::DownloadFailure connection = failure;
        connection.kind = DownloadFailureKind::Connection;
        return {Route::DataDownload, ErrorOf(connection)};
    }
    return {content ? Route::ContentDownload : Route::DataDownload, ErrorOf(failure)};
}

void PersistentServicePorts::RouteFailure(FailureSource source, const model::DownloadFailure& failure,
                                          std::function<void()> retry)
{
    // Without a session the failure ends here: nobody is told and the retry is not run.
    auto* session = _session.Get();
    if (!session)
        return;
    RoutedFailure routed = Classify(source, failure);
    if (routed.route == Route::ContentDownload)
        session->DownloadDataExceptionHandlerV2(routed.error, std::move(retry));
    else
        session->DownloadDataExceptionHandler(routed.error, std::move(retry));
}

// ---- CoreGameSession ----

void PersistentServicePorts::PlayFullScreenLoadingIndicator()
{
    if (auto* session = _session.Get())
        session->PlayFullScreenLoadingIndicator();
}

void PersistentServicePorts::StopFullScreenLoadingIndicator()
{
    // The session has one stop call for its plain and its full-screen indicator, which is why this
    // name has no exact partner there.
    if (auto* session = _session.Get())
        session->StopLoadingIndicator();
}

void PersistentServicePorts::RaiseScoreSubmitted()
{
    if (auto* session = _session.Get())
        session->OnScoreSubmitted.Raise();
}

void PersistentServicePorts::TrackTrainingCompleted(const std::string& moduleName, int32_t day)
{
    // Analytics is reached through its own singleton, so the report does not depend on the
    // session; without the helper it is skipped.
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackTrainingCompleted({{"module_name", moduleName}, {"day", day}});
}

void PersistentServicePorts::TrackModuleCompleted(const std::string& moduleName)
{
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackModuleCompleted({{"module_name", moduleName}});
}

// Passing a model picks the session's one-argument reset, not the sign-out reset with its two
// flags. The pointer is copied into a by-value parameter, so the core model that is asking still
// has an owner when the session lets go of its models.
void PersistentServicePorts::ResetPersistentData()
{
    // The core model asking is the session's own: it stays, the other models are replaced.
    if (auto* session = _session.Get())
        session->ResetPersistentData(session->GetCoreGameModel());
}

void PersistentServicePorts::OnLoadLanguage(const std::string& languageCode)
{
    // For a language it knows, the session calls ChangeLanguage on its core model, so a core model
    // that asks here is called back before this method returns.
    if (auto* session = _session.Get())
        session->OnLoadLanguage(languageCode);
}

void PersistentServicePorts::OnUserLoggedOut()
{
    if (auto* session = _session.Get())
        session->OnUserLoggedOut();
}

// ---- BadgesSession and PerformanceSession ----

std::string PersistentServicePorts::ExtUserId() const
{
    // The answer is also empty while the session has no user profile, so an empty id does not
    // prove that the session is gone.
    auto* session = _session.Get();
    return session ? session->InAppExtUserId() : std::string();
}

void PersistentServicePorts::SetLoadingBreadcrumb(const std::string& text)
{
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->Log(text);
}

void PersistentServicePorts::RaiseShowNotificationNewBadgeAwarded(
    const std::vector<std::shared_ptr<BadgeData>>& badges)
{
    if (auto* session = _session.Get())
        session->OnShowNotificationNewBadgeAwarded.Raise(badges);
}

void PersistentServicePorts::RaiseNewBadgeAwarded(const std::vector<std::shared_ptr<BadgeData>>& badges)
{
    if (auto* session = _session.Get())
        session->OnNewBadgeAwarded.Raise(badges);
}

int32_t PersistentServicePorts::CurrentModuleId() const
{
    auto* session = _session.Get();
    // The plain pointer is for use within this call only, since a reset can replace the session's
    // core model.
    const auto* core = session ? session->GetCoreGameModel().get() : nullptr;
    return core ? core->CurrentModuleId() : -1;
}

void PersistentServicePorts::ResetAppTick()
{
    if (auto* session = _session.Get())
        session->ResetAppTick();
}

bool PersistentServicePorts::HasRemindPlayToDayGameListeners() const
{
    // Lets a model find out beforehand whether anyone would hear the reminder; a missing session
    // counts as no listener.
    auto* session = _session.Get();
    return session && session->OnRemindPlayToDayGame.HasListeners();
}

void PersistentServicePorts::RaiseRemindPlayToDayGame(bool remind)
{
    if (auto* session = _session.Get())
        session->OnRemindPlayToDayGame.Raise(remind);
}

// ---- TasksSession and NotesSession ----

std::string PersistentServicePorts::UserId() const
{
    // Tasks and notes get the same id as badges and performance, so a change to ExtUserId reaches
    // all four.
    return ExtUserId();
}

std::string PersistentServicePorts::ContentBaseUrl() const
{
    auto* session = _session.Get();
    const auto* core = session ? session->GetCoreGameModel().get() : nullptr;
    // Taken from the core model and not from the session's own BaseAssetUrl, which reads the load
    // chain. Empty when there is no session or no core model.
    return core ? core->BaseAssetUrl() : std::string();
}

std::string PersistentServicePorts::ContentArchivePassword() const
{
    auto* session = _session.Get();
    return session ? session->ContentArchivePassword() : std::string();
}

std::shared_ptr<TasksModel> PersistentServicePorts::SessionTasksModel() const
{
    // The caller gets a share in the model, so a pointer it keeps can outlive a reset that gives
    // the session a new one. Ask again after a reset to get the current model; the same holds for
    // the notes below.
    auto* session = _session.Get();
    return session ? session->GetTasksModel() : nullptr;
}

std::shared_ptr<NotesModel> PersistentServicePorts::SessionNotesModel() const
{
    auto* session = _session.Get();
    return session ? session->GetNotesModel() : nullptr;
}

void PersistentServicePorts::SetSessionNotesModel(std::shared_ptr<NotesModel> notes)
{
    // The session takes over the caller's share. Without a session the given model is let go when
    // this method ends, unless someone else still holds it.
    if (auto* session = _session.Get())
        session->SetNotesModel(std::move(notes));
}
