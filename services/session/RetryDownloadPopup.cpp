/*
 * Feeds the retry popup from the live session, which supplies both the download-error event and
 * any retry kept unheard; without a session both come back null.
 */
#include "services/session/RetryDownloadPopup.h"

#include "services/session/PersistentService.h"

void RetryDownloadPopup::FindErrorSource()
{
    _session = PersistentService::Instance();
}

RetryActionPopup::RetryEvent* RetryDownloadPopup::ErrorEvent() const
{
    auto* session = _session.Get();
    return session ? &session->OnDownloadErrorEvent : nullptr;
}

std::function<void()> RetryDownloadPopup::TakeUnheardRetry()
{
    auto* session = _session.Get();
    return session ? session->TakeUnheardDownloadRetry() : nullptr;
}
