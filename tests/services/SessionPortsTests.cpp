/*
 * Feeds a table of reported failures to PersistentServicePorts::Classify and checks where each one
 * goes and what error goes with it. The failure's source and kind decide the route together, so
 * the same kind can take different routes for different sources. The error handed on is opaque,
 * and the test reads it back through ErrorAs, which yields a WebError only for failures the route
 * should treat as HTTP errors.
 */
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "services/session/PersistentServicePorts.h"

#include <gtest/gtest.h>

using model::DownloadFailure;
using model::DownloadFailureKind;
using session_ports::FailureSource;
using Route = PersistentServicePorts::Route;

namespace {

struct Case {
    // Printed with a failed check, since the rows share one loop and a line number alone would not
    // tell them apart.
    const char* what;
    FailureSource source;
    DownloadFailure failure;
    Route route;
    // The status the route sees; none when the route is told it was not an HTTP error.
    std::optional<int> webStatus;
};

} // namespace

TEST(PersistentServicePorts, EachReportedFailureGoesToItsRouteWithWhatTheRouteReads)
{
    // Rows that differ in one field show what decides. A 404 with HttpStatus goes to DataDownload
    // for Tasks but to ContentDownload for Core. BadAnswer from Notes becomes a web error with
    // status 0, while from Badges it carries no web error. The archive cut short reports 206 and
    // still expects none, so a non-zero status is not enough to make one.
    const Case cases[] = {
        {"badges 500",
         FailureSource::Badges,
         {DownloadFailureKind::HttpStatus, 500, "x"},
         Route::DataDownload,
         500},
        {"badges 401",
         FailureSource::Badges,
         {DownloadFailureKind::HttpStatus, 401, "x"},
         Route::DataDownload,
         401},
        {"badge picture 401",
         FailureSource::Badges,
         {DownloadFailureKind::MediumStatus, 401, "x"},
         Route::ContentDownload,
         401},
        {"badges without answer",
         FailureSource::Badges,
         {DownloadFailureKind::Connection, 0, "x"},
         Route::DataDownload,
         0},
        {"badges unreadable catalogue",
         FailureSource::Badges,
         {DownloadFailureKind::BadAnswer, 0, "x"},
         Route::ContentDownload,
         std::nullopt},
        {"performance unreadable statistics",
         FailureSource::Performance,
         {DownloadFailureKind::BadAnswer, 0, "x"},
         Route::ContentDownload,
         std::nullopt},
        {"tasks unreadable list",
         FailureSource::Tasks,
         {DownloadFailureKind::BadAnswer, 0, "x"},
         Route::ContentDownload,
         std::nullopt},
        {"performance 503",
         FailureSource::Performance,
         {DownloadFailureKind::HttpStatus, 503, "x"},
         Route::DataDownload,
         503},
        {"tasks request 404",
         FailureSource::Tasks,
         {DownloadFailureKind::HttpStatus, 404, "x"},
         Route::DataDownload,
         404},
        {"tasks archive cut short",
         FailureSource::Tasks,
         {DownloadFailureKind::BadAnswer, 206, "x"},
         Route::ContentDownload,
         std::nullopt},
        {"tasks archive not extracted",
         FailureSource::Tasks,
         {DownloadFailureKind::Extraction, 0, "x"},
         Route::ContentDownload,
         std::nullopt},
        {"tasks archive timed out",
         FailureSource::Tasks,
         {DownloadFailureKind::TimedOut, 0, "x"},
         Route::ContentDownload,
         0},
        {"notes without answer",
         FailureSource::Notes,
         {DownloadFailureKind::BadAnswer, 0, "x"},
         Route::DataDownload,
         0},
        {"notes 500",
         FailureSource::Notes,
         {DownloadFailureKind::HttpStatus, 500, "x"},
         Route::DataDownload,
         500},
        {"core basic information",
         FailureSource::Core,
         {DownloadFailureKind::BadAnswer, 0, "basic information"},
         Route::ContentDownload,
         std::nullopt},
        {"core module archive 404",
         FailureSource::Core,
         {DownloadFailureKind::HttpStatus, 404, "x"},
         Route::ContentDownload,
         404},
        {"core guideline file",
         FailureSource::Core,
         {DownloadFailureKind::Connection, 0, "x"},
         Route::ContentDownload,
         0},
    };
    for (const auto& c : cases) {
        auto routed = PersistentServicePorts::Classify(c.source, c.failure);
        EXPECT_EQ(routed.route, c.route) << c.what;
        auto web = engine::rx::ErrorAs<WebError>(routed.error);
        // Status 0 and no web error are different outcomes, so presence is compared before the
        // value. This must be an ASSERT: the line below dereferences c.webStatus, which holds a
        // value only if both sides agree. A mismatch ends the test and skips the remaining rows.
        ASSERT_EQ(web.has_value(), c.webStatus.has_value()) << c.what;
        if (web) {
            EXPECT_EQ(web->StatusCode, *c.webStatus) << c.what;
        }
    }
}
