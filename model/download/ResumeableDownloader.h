#pragma once

#include "engine/WeakFactory.h"
#include "model/ports/DownloadErrorRoute.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::http {
class HttpRequest;
class HttpResponse;
} // namespace platform::http

namespace model {

// Downloads one content archive at a time into a local file, streamed to disk in fragments, and
// resumes an interrupted download where the file really ends, also after a restart. Its counts
// live in the preference store under keys of this downloader's scope and the full URL, so two
// downloaders, or one archive name in two languages, never share a count.
class ResumeableDownloader {
public:
    // Runs when the archive is complete; it checks and extracts FilePath() and says whether that
    // worked. A failure deletes the archive and its counts and goes to the error route.
    using DecompressAction = std::function<bool()>;
    // The same, for an owner that extracts off the frame: it calls `done` on the main loop, once,
    // with whether that worked. The download counts as in flight until then.
    using DecompressLater = std::function<void(std::function<void(bool)> done)>;
    using RetryAction = std::function<void()>;
    // The fraction of the whole archive, a resumed part included: from where a resumed download
    // stood up to 1, never back (an archive sent again whole holds the bar until it passes).
    using ProgressAction = std::function<void(float)>;

    static constexpr size_t kFragmentSize = 1048576;
    // The count on disk is brought up to the file at most this often (and when the download ends
    // or fails): a durable save costs milliseconds, so once a batch would slow a fast network.
    static constexpr std::chrono::milliseconds kCheckpointInterval{1000};
    // The preference key that lists every download's key base, so a reset can drop them all.
    static constexpr std::string_view kIndexKey = "ResumeableDownloader.Keys";

    // `scope` names the owner ("core", "tasks", "missions"); `errorRoute` may be empty.
    explicit ResumeableDownloader(std::string scope, std::weak_ptr<DownloadErrorRoute> errorRoute = {});
    ~ResumeableDownloader();
    ResumeableDownloader(const ResumeableDownloader&) = delete;
    ResumeableDownloader& operator=(const ResumeableDownloader&) = delete;

    // Starts or resumes the download of `url` into `downloadedDirectory`. A second call replaces
    // the download in flight. Returns false (after reporting to the route) when the download
    // cannot start: a refused URL, or another downloader already writing the same file.
    bool Download(std::string url, std::string downloadedDirectory, RetryAction retryDownloadCallback,
                  DecompressAction decompressCallback, ProgressAction moduleProgress = nullptr);
    // As above with an extraction that ends later. While it runs, a download of the same file is
    // refused (the extraction reads it); a download of another file may start.
    bool DownloadThen(std::string url, std::string downloadedDirectory, RetryAction retryDownloadCallback,
                      DecompressLater decompressCallback, ProgressAction moduleProgress = nullptr);

    // Stops the download in flight without telling anyone; the partial file and counts stay.
    void Cancel();
    // Cancel, then forget the counts of the current target.
    void Dispose();

    // Drops the counts of every download (the data-version reset deletes the partial files).
    static void ForgetAllDownloads();

    const std::string& FilePath() const { return _filePath; }
    float Progress() const { return _progress; }
    // The last end state as text; empty at first.
    const std::string& status() const { return _status; }
    bool IsDownloading() const { return _request != nullptr; }
    const std::string& url() const { return _url; }

    // Scheme put in front of scheme-relative URLs ("https:" unless configured otherwise).
    void SetAssetProtocol(std::string protocol) { _assetProtocol = std::move(protocol); }
    void SetConnectTimeout(double seconds) { _connectTimeoutSeconds = seconds; }
    void SetFragmentSize(size_t bytes) { _fragmentSize = bytes; }
    void SetCheckpointInterval(std::chrono::milliseconds interval) { _checkpointInterval = interval; }

    // The preference-key base of a target (scope and full URL).
    static std::string KeyBase(std::string_view scope, std::string_view url);

private:
    void OnStateChanged(platform::http::HttpRequest& request, platform::http::HttpResponse* response);
    void OnDownloadProcessing(platform::http::HttpResponse& response);
    void OnDownloadFinished(platform::http::HttpResponse& response);
    void OnDownloadProgress(int64_t downloaded, int64_t downloadLength);
    // Moves the fraction up to bytesOfFile / total (not down, not past 1) and returns it.
    float Advance(int64_t bytesOfFile, int64_t total);
    // Checks the first answer against the request; false when it was refused (already reported).
    bool AcceptAnswer(platform::http::HttpResponse& response);
    bool ProcessFragments(platform::http::HttpResponse& response);
    // Between frames: what arrived goes to the file at once, so the transport reads on while it
    // is written; the count, its checkpoint, the progress and any failure follow in the frame.
    bool StoreArrived(platform::http::HttpResponse& response);
    // Writes the arrived fragments in order, up to the first that would pass the archive's length
    // or that the file refuses, and notes that fault for the frame to report. Reports nothing.
    void WriteFragments(platform::http::HttpResponse& response);
    void Complete();
    // The archive whose extraction ran, as it was when the extraction started.
    struct Extracting {
        std::string keyBase;
        std::string filePath;
        std::string fileName;
        RetryAction retry;
    };
    void Extracted(const Extracting& target, bool ok);
    // Saves the preference store when the last checkpoint is old enough (or always).
    void Checkpoint(bool now);
    void Fail(DownloadFailure failure, bool dropPartialFile);
    void RestartFromTheFirstByte();
    void EndRequest();
    void CloseFile();
    void DropKeys() { DropKeys(_keyBase); }
    static void DropKeys(const std::string& keyBase);
    void Report(const DownloadFailure& failure) { Report(failure, _retry); }
    void Report(const DownloadFailure& failure, const RetryAction& retry);

    std::optional<int64_t> StoredInt(std::string_view suffix) const;
    void StoreInt(std::string_view suffix, int64_t value);

    std::string _scope;
    std::weak_ptr<DownloadErrorRoute> _errorRoute;
    std::shared_ptr<platform::http::HttpRequest> _request;
    std::string _assetProtocol;
    double _connectTimeoutSeconds{20};
    size_t _fragmentSize{kFragmentSize};

    float _progress{0};
    std::string _status;
    std::string _url;
    std::string _fileName;
    std::string _sentValidator; // the If-Range of the request in flight
    std::string _filePath;
    std::string _downloadedDirectory;
    std::string _keyBase;
    int64_t _downloadStartAt{0};
    int64_t _written{0}; // bytes of the file, the resumed part included
    int64_t _counted{0}; // the part of _written flushed and stored as the count
    enum class WriteFault { None, PastTheLength, File } _writeFault{WriteFault::None};
    int64_t _length{-1}; // the whole archive's length, -1 while unknown
    bool _answerChecked{false};
    std::FILE* _file{nullptr};

    std::chrono::milliseconds _checkpointInterval{kCheckpointInterval};
    std::chrono::steady_clock::time_point _lastCheckpoint{};
    std::string _extractingFile; // the archive an extraction is reading; empty when none

    RetryAction _retry;
    DecompressLater _decompress;
    ProgressAction _moduleProgress;
    engine::WeakFactory<ResumeableDownloader> _weakFactory{this};
};

} // namespace model
