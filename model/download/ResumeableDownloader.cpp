#include "model/download/ResumeableDownloader.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "model/content/AssetProtocol.h"
#include "platform/files/Path.h"
#include "platform/http/AddressRule.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/prefs/PlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <sstream>

namespace model {

using platform::PlayerPrefs;
using platform::http::HttpMethod;
using platform::http::HttpRequest;
using platform::http::HttpRequestState;
using platform::http::HttpResponse;

namespace {

constexpr std::string_view kProgressSuffix = "progress";
constexpr std::string_view kLengthSuffix = "length";
constexpr std::string_view kValidatorSuffix = "validator";

// Target files with a download in flight, one set per engine: all downloaders run on its main
// loop, and a test's engine never leaves a file marked for the next.
struct FilesInFlightSet {
    std::set<std::string> files;
};

// None without an engine, where no download is answered either.
std::set<std::string>* FilesInFlight()
{
    auto* engine = engine::Engine::Current();
    return engine ? &engine->Extension<FilesInFlightSet>().files : nullptr;
}

std::optional<int64_t> ParseInt64(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

struct ContentRange {
    int64_t first{0};
    int64_t total{-1}; // -1 for "*"
};

// "bytes first-last/total"
std::optional<ContentRange> ParseContentRange(std::string_view text)
{
    if (!text.starts_with("bytes "))
        return std::nullopt;
    text.remove_prefix(6);
    auto dash = text.find('-');
    auto slash = text.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash)
        return std::nullopt;
    auto first = ParseInt64(text.substr(0, dash));
    if (!first)
        return std::nullopt;
    ContentRange range{*first, -1};
    auto total = text.substr(slash + 1);
    if (total != "*") {
        auto t = ParseInt64(total);
        if (!t)
            return std::nullopt;
        range.total = *t;
    }
    return range;
}

int64_t FileSize(const std::string& path)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

std::string KeyList()
{
    return PlayerPrefs::GetString(ResumeableDownloader::kIndexKey);
}

} // namespace

ResumeableDownloader::ResumeableDownloader(std::string scope, std::weak_ptr<DownloadErrorRoute> errorRoute)
    : _scope(std::move(scope)), _errorRoute(std::move(errorRoute)), _assetProtocol(kDefaultAssetProtocol)
{}

ResumeableDownloader::~ResumeableDownloader()
{
    Cancel();
    // An extraction that outlives its downloader reports to no one; the archive is free again.
    if (auto* inFlight = FilesInFlight(); inFlight && !_extractingFile.empty())
        inFlight->erase(_extractingFile);
}

std::string ResumeableDownloader::KeyBase(std::string_view scope, std::string_view url)
{
    std::string base;
    base.append(scope).append("|").append(url).append("|");
    return base;
}

std::optional<int64_t> ResumeableDownloader::StoredInt(std::string_view suffix) const
{
    std::string key = _keyBase + std::string(suffix);
    if (!PlayerPrefs::HasKey(key))
        return std::nullopt;
    return ParseInt64(PlayerPrefs::GetString(key));
}

void ResumeableDownloader::StoreInt(std::string_view suffix, int64_t value)
{
    PlayerPrefs::SetString(_keyBase + std::string(suffix), std::to_string(value));
}

bool ResumeableDownloader::Download(std::string url, std::string downloadedDirectory,
                                    RetryAction retryDownloadCallback, DecompressAction decompressCallback,
                                    ProgressAction moduleProgress)
{
    DecompressLater later;
    if (decompressCallback)
        later = [extract = std::move(decompressCallback)](std::function<void(bool)> done) {
            done(extract());
        };
    return DownloadThen(std::move(url), std::move(downloadedDirectory), std::move(retryDownloadCallback),
                        std::move(later), std::move(moduleProgress));
}

bool ResumeableDownloader::DownloadThen(std::string url, std::string downloadedDirectory,
                                        RetryAction retryDownloadCallback, DecompressLater decompressCallback,
                                        ProgressAction moduleProgress)
{
    Cancel();
    _retry = std::move(retryDownloadCallback);
    _decompress = std::move(decompressCallback);
    _moduleProgress = std::move(moduleProgress);
    _status.clear();
    _progress = 0;

    // Media URLs arrive scheme-relative; only https (or a plain loopback server) is fetched.
    if (url.starts_with("//"))
        url = _assetProtocol + url;
    if (!platform::http::IsSecureOrLoopback(url))
        url.clear();
    _url = url;
    auto query = url.find_first_of("?#");
    std::string path = url.substr(0, query);
    _fileName = platform::Path::GetFileName(path);
    auto target = url.empty() ? std::nullopt : platform::Path::JoinComponent(downloadedDirectory, _fileName);
    if (!target) {
        _status = "Refused URL";
        engine::Debug::LogError("E90310301: The archive URL is not one we download from");
        Report({DownloadFailureKind::RefusedUrl, 0, "The archive URL is not one we download from"});
        return false;
    }
    _downloadedDirectory = std::move(downloadedDirectory);
    _filePath = *target;
    if (_filePath == _extractingFile) {
        engine::Debug::LogWarning("The archive " + _fileName +
                                  " is being extracted; it is not downloaded again");
        return false;
    }
    if (auto* inFlight = FilesInFlight(); inFlight && inFlight->contains(_filePath)) {
        engine::Debug::LogWarning("Another download is already writing " + _fileName);
        return false;
    }
    engine::Debug::Log("Module url " + _url);

    _keyBase = KeyBase(_scope, _url);
    std::string list = KeyList();
    if (("\n" + list).find("\n" + _keyBase + "\n") == std::string::npos)
        PlayerPrefs::SetString(kIndexKey, list + _keyBase + "\n");

    std::error_code ec;
    std::filesystem::create_directories(_downloadedDirectory, ec);
    // A folder where the archive goes would stop every attempt: the path is the downloader's.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(_filePath, ec))) {
        engine::Debug::LogWarning("A folder stood where " + _fileName + " goes; it was removed");
        std::filesystem::remove_all(_filePath, ec);
    }

    // Resume from what is really on disk: a crash may leave more bytes than the count (cut
    // them), and a reset may leave a count without its file (start again).
    int64_t stored = StoredInt(kProgressSuffix).value_or(0);
    int64_t onDisk = FileSize(_filePath);
    _downloadStartAt = std::min(stored, onDisk);
    auto validator = PlayerPrefs::GetString(_keyBase + std::string(kValidatorSuffix));
    if (onDisk != _downloadStartAt) {
        std::filesystem::resize_file(_filePath, static_cast<uintmax_t>(_downloadStartAt), ec);
        if (ec && onDisk > 0)
            std::filesystem::remove(_filePath, ec);
    }
    if (_downloadStartAt == 0) {
        PlayerPrefs::DeleteKey(_keyBase + std::string(kLengthSuffix));
        PlayerPrefs::DeleteKey(_keyBase + std::string(kValidatorSuffix));
    }
    StoreInt(kProgressSuffix, _downloadStartAt);
    _written = _downloadStartAt;
    _counted = _written;
    _writeFault = WriteFault::None;
    _length = StoredInt(kLengthSuffix).value_or(-1);
    Advance(_downloadStartAt, _length);
    _answerChecked = false;
    _lastCheckpoint = std::chrono::steady_clock::now();

    _file = std::fopen(_filePath.c_str(), _downloadStartAt > 0 ? "ab" : "wb");
    if (!_file) {
        Fail({DownloadFailureKind::LocalFile, 0, "Cannot write " + _fileName}, false);
        return false;
    }

    _request = HttpRequest::Create(_url, HttpMethod::Get);
    _sentValidator.clear();
    if (_downloadStartAt > 0) {
        _request->SetRangeStart(_downloadStartAt);
        // A changed archive then comes back whole instead of being stitched onto the old one.
        if (!validator.empty())
            _request->SetHeader("If-Range", validator);
        _sentValidator = validator;
        engine::Debug::Log("------Continue download at " + std::to_string(_downloadStartAt) + "------");
    }
    _request->SetStreamFragmentSize(_fragmentSize);
    _request->SetFragmentStore([this](HttpResponse& response) { return StoreArrived(response); });
    _request->SetConnectTimeout(_connectTimeoutSeconds);
    // The request belongs to this downloader, which releases it before it goes, so the
    // callbacks never run on a downloader that is gone.
    _request->SetCallback([this](HttpRequest& r, HttpResponse* response) { OnStateChanged(r, response); });
    _request->SetProgressCallback(
        [this](HttpRequest&, int64_t downloaded, int64_t length) { OnDownloadProgress(downloaded, length); });
    if (auto* inFlight = FilesInFlight())
        inFlight->insert(_filePath);
    try {
        _request->Send();
    } catch (const std::exception& e) {
        Fail({DownloadFailureKind::RefusedUrl, 0, e.what()}, false);
        return false;
    }
    return true;
}

void ResumeableDownloader::OnStateChanged(HttpRequest& request, HttpResponse* response)
{
    auto state = request.state();
    bool failed = state == HttpRequestState::Error || state == HttpRequestState::Aborted ||
                  state == HttpRequestState::ConnectionTimedOut || state == HttpRequestState::TimedOut;
    // Keep what arrived before the exchange broke, so the next attempt resumes after it.
    if (failed && response && response->isSuccess() &&
        (!AcceptAnswer(*response) || !ProcessFragments(*response)))
        return;
    switch (state) {
    case HttpRequestState::Processing:
        if (response)
            OnDownloadProcessing(*response);
        break;
    case HttpRequestState::Finished:
        if (response)
            OnDownloadFinished(*response);
        break;
    case HttpRequestState::Error:
        if (request.redirectRefused()) {
            _status = "Refused URL";
            engine::Debug::LogError("E90310301: The archive URL is not one we download from");
            Fail({DownloadFailureKind::RefusedUrl, 0, request.exceptionMessage()}, false);
            break;
        }
        engine::Debug::LogError(" ---Internet connection fail---");
        Fail({DownloadFailureKind::Connection, 0, request.exceptionMessage()}, false);
        break;
    case HttpRequestState::Aborted:
        _status = "Request Aborted!";
        engine::Debug::LogWarning(_status);
        Fail({DownloadFailureKind::Aborted, 0, _status}, false);
        break;
    case HttpRequestState::ConnectionTimedOut:
        _status = "Connection Timed Out!";
        engine::Debug::LogError(_status);
        Fail({DownloadFailureKind::TimedOut, 0, _status}, false);
        break;
    case HttpRequestState::TimedOut:
        _status = "Processing the request Timed Out!";
        engine::Debug::LogError(_status);
        Fail({DownloadFailureKind::TimedOut, 0, _status}, false);
        break;
    default:
        break;
    }
}

bool ResumeableDownloader::AcceptAnswer(HttpResponse& response)
{
    if (_answerChecked)
        return true;
    _answerChecked = true;
    int status = response.statusCode();
    auto contentLength = ParseInt64(response.GetFirstHeaderValue("Content-Length").value_or(""));
    if (status == 206) {
        // A server that does not check If-Range sends a part of a newer archive: drop the old part
        // and start again from the first byte, as for a whole answer. A part that names no
        // validator at all cannot show that it belongs to the file we hold, so it goes the same way.
        std::string validator = response.GetFirstHeaderValue("ETag").value_or("");
        if (validator.empty())
            validator = response.GetFirstHeaderValue("Last-Modified").value_or("");
        if (!_sentValidator.empty() && validator != _sentValidator) {
            engine::Debug::LogWarning(
                validator.empty() ? "The server sent a part that names no version; the download starts again"
                                  : "The server sent a part of another archive; the download starts again");
            RestartFromTheFirstByte();
            return false;
        }
        auto range = ParseContentRange(response.GetFirstHeaderValue("Content-Range").value_or(""));
        if (!range || range->first != _downloadStartAt ||
            (range->total >= 0 && _length >= 0 && range->total != _length)) {
            Fail({DownloadFailureKind::BadAnswer, status, "The server sent another part of the archive"},
                 true);
            return false;
        }
        if (_length < 0 && range->total >= 0) {
            _length = range->total;
            StoreInt(kLengthSuffix, _length);
        }
        return true;
    }
    // A whole answer: the server ignored the range, or the archive changed (If-Range), so the
    // file starts again from its first byte.
    if (_downloadStartAt > 0) {
        engine::Debug::LogWarning("The server sent the whole archive; the download starts again");
        std::fflush(_file);
        std::error_code ec;
        std::filesystem::resize_file(_filePath, 0, ec);
        std::fclose(_file);
        _file = std::fopen(_filePath.c_str(), "wb");
        _downloadStartAt = 0;
        _written = 0;
        _counted = 0;
        StoreInt(kProgressSuffix, 0);
        if (!_file) {
            Fail({DownloadFailureKind::LocalFile, 0, "Cannot write " + _fileName}, false);
            return false;
        }
    }
    _length = contentLength.value_or(-1);
    if (_length >= 0)
        StoreInt(kLengthSuffix, _length);
    else
        PlayerPrefs::DeleteKey(_keyBase + std::string(kLengthSuffix));
    std::string validator = response.GetFirstHeaderValue("ETag").value_or("");
    if (validator.empty())
        validator = response.GetFirstHeaderValue("Last-Modified").value_or("");
    if (!validator.empty())
        PlayerPrefs::SetString(_keyBase + std::string(kValidatorSuffix), validator);
    else
        PlayerPrefs::DeleteKey(_keyBase + std::string(kValidatorSuffix));
    return true;
}

void ResumeableDownloader::OnDownloadProcessing(HttpResponse& response)
{
    if (!response.isSuccess())
        return; // a failure status is read whole when it ends
    if (!AcceptAnswer(response))
        return;
    ProcessFragments(response);
}

bool ResumeableDownloader::StoreArrived(HttpResponse& response)
{
    // Only into a file whose answer the frame has checked; what fails is reported there.
    if (!_answerChecked || !_file || _writeFault != WriteFault::None)
        return false;
    WriteFragments(response);
    return true;
}

void ResumeableDownloader::WriteFragments(HttpResponse& response)
{
    auto fragments = response.TakeFragments();
    // After a fault the download ends in the frame: what comes after it is never written.
    for (const auto& fragment : fragments) {
        if (_writeFault != WriteFault::None)
            break;
        const auto size = static_cast<int64_t>(fragment.size());
        if (_length >= 0 && _written + size > _length)
            _writeFault = WriteFault::PastTheLength;
        else if (std::fwrite(fragment.data(), 1, fragment.size(), _file) != fragment.size())
            _writeFault = WriteFault::File;
        else
            _written += size;
    }
    response.RecycleFragments(std::move(fragments));
}

bool ResumeableDownloader::ProcessFragments(HttpResponse& response)
{
    WriteFragments(response);
    if (_writeFault == WriteFault::PastTheLength) {
        Fail({DownloadFailureKind::BadAnswer, response.statusCode(),
              "The server sent more than the archive's length"},
             true);
        return false;
    }
    if (_writeFault == WriteFault::File) {
        Fail({DownloadFailureKind::LocalFile, 0, "Cannot write " + _fileName}, false);
        return false;
    }
    if (_written == _counted)
        return true;
    // The bytes reach the file before the count, so the count never exceeds the file, whenever
    // the preference store is saved (by a checkpoint here, or by anyone else).
    if (std::fflush(_file) != 0) {
        Fail({DownloadFailureKind::LocalFile, 0, "Cannot write " + _fileName}, false);
        return false;
    }
    _counted = _written;
    StoreInt(kProgressSuffix, _written);
    Checkpoint(false);
    Advance(_written, _length);
    return true;
}

void ResumeableDownloader::Checkpoint(bool now)
{
    auto time = std::chrono::steady_clock::now();
    if (!now && time - _lastCheckpoint < _checkpointInterval)
        return;
    _lastCheckpoint = time;
    PlayerPrefs::Save();
}

void ResumeableDownloader::OnDownloadFinished(HttpResponse& response)
{
    int status = response.statusCode();
    if (response.isSuccess()) {
        if (!AcceptAnswer(response) || !ProcessFragments(response))
            return;
        if (!response.isStreamingFinished()) {
            _status = "Processing";
            return;
        }
        if (_length >= 0 && _written != _length) {
            Fail({DownloadFailureKind::BadAnswer, status, "The archive ended early"}, false);
            return;
        }
        Complete();
        return;
    }
    // The whole archive is on disk already (an extraction failed or was cut short): check it
    // and extract it instead of asking again.
    if (status == 416 && _length > 0 && _downloadStartAt == _length) {
        Complete();
        return;
    }
    std::ostringstream text;
    text << "Request finished Successfully, but the server sent an error. Status Code: " << status << "-"
         << response.statusMessage() << " (" << response.data().size() << " bytes)";
    _status = text.str();
    engine::Debug::LogWarning(_status);
    // A 416 means our count no longer fits the archive: start again next time.
    Fail({DownloadFailureKind::HttpStatus, status, _status}, status == 416);
}

void ResumeableDownloader::Complete()
{
    CloseFile();
    _progress = 1;
    Extracting target{_keyBase, _filePath, _fileName, _retry};
    if (!_decompress) {
        Extracted(target, true);
        return;
    }
    _extractingFile = _filePath;
    auto self = _weakFactory.GetWeakPtr();
    auto decompress = _decompress; // the action may start another download
    const std::string filePath = _filePath;
    decompress([self, target = std::move(target)](bool ok) {
        if (auto* downloader = self.Get())
            downloader->Extracted(target, ok);
    });
    // The whole archive's count on disk while the extraction runs: a start after a crash during
    // it finds the archive complete and extracts it again without asking for it. Saved once the
    // extraction has its start, as a durable save takes milliseconds the extraction need not wait
    // for; an extraction already ended has dropped the counts and saved.
    if (auto* downloader = self.Get(); downloader && downloader->_extractingFile == filePath)
        downloader->Checkpoint(true);
}

void ResumeableDownloader::Extracted(const Extracting& target, bool ok)
{
    const bool current = target.filePath == _filePath;
    if (_extractingFile == target.filePath)
        _extractingFile.clear();
    if (!current)
        if (auto* inFlight = FilesInFlight())
            inFlight->erase(target.filePath);
    if (!ok) {
        engine::Debug::LogError("E90310302: The archive " + target.fileName + " could not be extracted");
        DownloadFailure failure{DownloadFailureKind::Extraction, 0, "The archive could not be extracted"};
        if (current) {
            Fail(failure, true);
            return;
        }
        std::error_code ec;
        std::filesystem::remove(target.filePath, ec);
        DropKeys(target.keyBase);
        PlayerPrefs::Save();
        Report(failure, target.retry);
        return;
    }
    DropKeys(target.keyBase);
    PlayerPrefs::Save();
    if (current)
        EndRequest();
}

void ResumeableDownloader::RestartFromTheFirstByte()
{
    CloseFile();
    std::error_code ec;
    std::filesystem::remove(_filePath, ec);
    DropKeys();
    PlayerPrefs::Save();
    EndRequest();
    // The same download again, with no part to resume: it asks for the whole file.
    DownloadThen(_url, _downloadedDirectory, _retry, _decompress, _moduleProgress);
}

void ResumeableDownloader::Fail(DownloadFailure failure, bool dropPartialFile)
{
    CloseFile();
    if (dropPartialFile) {
        std::error_code ec;
        std::filesystem::remove(_filePath, ec);
        DropKeys();
    }
    PlayerPrefs::Save();
    EndRequest();
    Report(failure);
}

void ResumeableDownloader::Report(const DownloadFailure& failure, const RetryAction& retry)
{
    if (auto route = _errorRoute.lock())
        route->OnDownloadFailed(failure, retry);
}

void ResumeableDownloader::EndRequest()
{
    CloseFile();
    if (_request) {
        auto request = std::move(_request);
        request->Release();
    }
    // An extraction still reading the archive keeps it marked until it ends.
    if (auto* inFlight = FilesInFlight(); inFlight && _filePath != _extractingFile)
        inFlight->erase(_filePath);
}

void ResumeableDownloader::CloseFile()
{
    if (_file) {
        std::fclose(_file);
        _file = nullptr;
    }
}

void ResumeableDownloader::Cancel()
{
    if (_request)
        EndRequest();
    CloseFile();
}

void ResumeableDownloader::Dispose()
{
    Cancel();
    _progress = 0;
    if (!_keyBase.empty()) {
        DropKeys();
        PlayerPrefs::Save();
    }
}

void ResumeableDownloader::DropKeys(const std::string& keyBase)
{
    for (auto suffix : {kProgressSuffix, kLengthSuffix, kValidatorSuffix})
        PlayerPrefs::DeleteKey(keyBase + std::string(suffix));
    std::string list = KeyList();
    auto at = ("\n" + list).find("\n" + keyBase + "\n");
    if (at != std::string::npos) {
        list.erase(at, keyBase.size() + 1);
        PlayerPrefs::SetString(kIndexKey, list);
    }
}

void ResumeableDownloader::ForgetAllDownloads()
{
    std::istringstream list(KeyList());
    for (std::string base; std::getline(list, base);)
        for (auto suffix : {kProgressSuffix, kLengthSuffix, kValidatorSuffix})
            PlayerPrefs::DeleteKey(base + std::string(suffix));
    PlayerPrefs::DeleteKey(kIndexKey);
    PlayerPrefs::Save();
}

float ResumeableDownloader::Advance(int64_t bytesOfFile, int64_t total)
{
    if (total > 0) {
        double fraction = static_cast<double>(bytesOfFile) / static_cast<double>(total);
        _progress = std::max(_progress, static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
    }
    return _progress;
}

void ResumeableDownloader::OnDownloadProgress(int64_t downloaded, int64_t downloadLength)
{
    if (!_moduleProgress)
        return;
    // Bytes count from where this answer starts, which a whole answer moves back to 0: take the
    // answer in first (its headers are all there once bytes arrive).
    auto* response = _request ? _request->response() : nullptr;
    if (!_answerChecked && (!response || !response->isSuccess() || !AcceptAnswer(*response)))
        return;
    // A part's announced length is what follows the resumed start.
    int64_t total = _length > 0 ? _length : (downloadLength > 0 ? downloadLength + _downloadStartAt : -1);
    if (total <= 0)
        return;
    _moduleProgress(Advance(downloaded + _downloadStartAt, total));
}

} // namespace model
