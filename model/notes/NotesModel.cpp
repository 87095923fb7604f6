/*
 * Fetches the trainee's notes and installs them in the session as a new model. RefreshNotesData
 * requests the answer, ParseNotesResponse builds the new model and hands it to the session, and
 * then the callback runs. Failures meet in one handler that logs, offers the session a retry and
 * tells the caller. The session and this model are held weakly, since either may go while a
 * request runs.
 */
#include "model/notes/NotesModel.h"

#include "engine/Debug.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/ports/BackendUnavailable.h"
#include "platform/json/JsonRecord.h"

using engine::Debug;
using engine::rx::Observable;

// The first argument is ignored, so ParseNotesResponse can pass an empty string.
NotesModel::NotesModel(const std::string&, std::weak_ptr<model::NotesSession> session,
                       std::shared_ptr<const model::Backend> backend)
    : _session{std::move(session)}, _backend{std::move(backend)}
{}

Observable<std::string> NotesModel::GetNotes() const
{
    // Without a session there is no user id. RefreshNotesData reports this failure as "no answer",
    // because it is not a WebError.
    auto session = _session.lock();
    if (!session || !_backend)
        return Observable<std::string>::Throw(std::runtime_error("No session to ask for notes"));
    return _backend->Get(_backend->GetUserNotes(session->UserId()));
}

Observable<std::string> NotesModel::GetModuleNotes(std::string_view escapedUserId, int32_t moduleId) const
{
    if (!_backend)
        return Observable<std::string>::Throw(model::BackendUnavailable());
    return _backend->Get(_backend->GetUserNotesV4(escapedUserId, moduleId));
}

std::string NotesModel::HostedPageUrl() const
{
    return _backend ? _backend->NotesHostedPageUrl() : std::string{};
}

std::string NotesModel::PackageUrl(std::string_view baseAssetUrl) const
{
    return _backend ? _backend->NotesPackageUrl(baseAssetUrl) : std::string{};
}

void NotesModel::RefreshNotesData(Callback callback, Callback failed)
{
    auto weak = _weakFactory.GetWeakPtr();
    std::weak_ptr<model::NotesSession> weakSession = _session;
    // A retry repeats the whole refresh with the same callbacks, and does nothing once the model
    // has gone.
    auto retry = [weak, callback, failed] {
        if (auto* self = weak.Get())
            self->RefreshNotesData(callback, failed);
    };
    // Uses only captured copies, so it still works after this model is released. A 503 with a
    // response is reported as HttpStatus with 503; an unreadable answer as BadAnswer with 0.
    auto fail = [weakSession, retry, failed](const std::string& message, int status, bool hasResponse) {
        Debug::LogError("E90314201: The notes request failed: " + message);
        if (auto session = weakSession.lock())
            session->OnDownloadFailed(
                {hasResponse ? model::DownloadFailureKind::HttpStatus : model::DownloadFailureKind::BadAnswer,
                 status, "The notes request failed: " + message},
                retry);
        if (failed)
            failed();
    };
    GetNotes().Subscribe(
        [weak, callback, fail](const std::string& answer) {
            // The install may release this model: nothing of it is used after the parse.
            auto* self = weak.Get();
            if (!self)
                return;
            auto installed = self->ParseNotesResponse(answer);
            if (!installed) {
                fail("the answer is not a notes object", 0, false);
                return;
            }
            Debug::Log("<b><color=green>Load Notes data done</color></b>");
            // The flag goes on the new model, not on the one that made the request.
            installed->DownloadDone = true;
            if (callback)
                callback();
        },
        [fail](std::exception_ptr error) {
            // The failure's detail carries the answer body: only the status and text are logged.
            if (auto web = engine::rx::ErrorAs<WebError>(error)) {
                fail("status " + std::to_string(web->StatusCode) + " " + web->ErrorText, web->StatusCode,
                     web->HasResponse);
                return;
            }
            fail("no answer", 0, false);
        });
}

std::shared_ptr<NotesModel> NotesModel::ParseNotesResponse(const std::string& response)
{
    Debug::Log("Notes response: " + std::to_string(response.size()) + " bytes");
    // Exceptions are turned off here, so malformed text gives a discarded value. That is not an
    // object either, and one check covers both cases.
    auto tree = nlohmann::json::parse(response, nullptr, false);
    if (!tree.is_object()) {
        Debug::LogError("E90314202: The notes answer is not a JSON object");
        return nullptr;
    }
    // The new model gets the same session and backend, so it can refresh itself later.
    auto fresh = std::make_shared<NotesModel>(std::string{}, _session, _backend);
    if (auto status = platform::json::JsonRecord::Read(tree, *fresh); !status) {
        Debug::LogError("E90314203: The notes answer cannot be read: " + status.error());
        return nullptr;
    }
    // The mission data is kept as a raw JSON tree; a missing or non-object value leaves the field
    // at its default.
    if (auto it = tree.find("userMissionData"); it != tree.end() && it->is_object())
        fresh->MissionData = *it;
    // Last: the install may release this model.
    if (auto session = _session.lock())
        session->SetSessionNotesModel(fresh);
    return fresh;
}
