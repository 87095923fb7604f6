/*
 * Passes a failed download to the session as an exception together with its retry; without a
 * session nothing happens and the retry is dropped.
 */
#include "training/missions/MissionDownloadRoute.h"

#include "services/session/PersistentService.h"

#include <stdexcept>

void MissionDownloadRoute::OnDownloadFailed(const model::DownloadFailure& failure,
                                            std::function<void()> retry)
{
    if (auto* session = PersistentService::Instance()) {
        // The indicator must not hold the screen under the popup.
        session->StopLoadingIndicator();
        // The handler takes an exception pointer, so the message is wrapped without a throw.
        session->DownloadDataExceptionHandlerV2(std::make_exception_ptr(std::runtime_error(failure.message)),
                                                std::move(retry));
    }
}
