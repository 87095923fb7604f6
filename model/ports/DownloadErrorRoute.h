#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace model {

// Why a content download ended without content.
enum class DownloadFailureKind {
    Connection,   // no connection or a broken transfer
    Aborted,      // the request was aborted from outside
    TimedOut,     // the connection or the exchange timed out
    HttpStatus,   // the server answered with an error status
    MediumStatus, // a medium's server answered with an error status (a 401 too): that medium failed
    BadAnswer,    // the answer does not fit the request (wrong range, wrong length)
    Extraction,   // the archive arrived but could not be checked or extracted
    LocalFile,    // the partial file could not be written
    RefusedUrl,   // the URL is not one we download from
};

struct DownloadFailure {
    DownloadFailureKind kind{DownloadFailureKind::Connection};
    int statusCode{0};
    std::string message;
};

// Where a failed download goes so that a waiting screen can offer a retry. The session object
// implements it (its download-error popup); the retry action runs the owner's loader again.
class DownloadErrorRoute {
public:
    virtual ~DownloadErrorRoute() = default;
    virtual void OnDownloadFailed(const DownloadFailure& failure, std::function<void()> retry) = 0;
};

} // namespace model
