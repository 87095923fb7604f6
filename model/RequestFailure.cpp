/*
 * Turns a caught exception into a log text or a typed failure: both look for a WebError first and
 * fall back on the exception's message.
 */
#include "model/RequestFailure.h"

#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"

namespace model {

std::string FailureText(const std::exception_ptr& error)
{
    if (auto web = engine::rx::ErrorAs<WebError>(error))
        return std::to_string(web->StatusCode) + " " + web->ErrorText;
    return engine::rx::ErrorMessage(error);
}

DownloadFailure FailureOf(const std::exception_ptr& error)
{
    if (auto web = engine::rx::ErrorAs<WebError>(error)) {
        // The status is tested before OfMedium, so a medium request without a positive status
        // counts as Connection, while a 404 on it gives MediumStatus.
        auto kind = web->StatusCode <= 0 ? DownloadFailureKind::Connection
                    : web->OfMedium      ? DownloadFailureKind::MediumStatus
                                         : DownloadFailureKind::HttpStatus;
        return {kind, web->StatusCode, web->ErrorText};
    }
    return {DownloadFailureKind::BadAnswer, 0, engine::rx::ErrorMessage(error)};
}

} // namespace model
