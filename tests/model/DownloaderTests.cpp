/*
 * Runs a ResumeableDownloader against a DevServer in the same process and checks the outcome from
 * the outside: the files on disk, the saved keys in PlayerPrefs, the request headers the server
 * saw and the failures that reached the error route. The resume tests call Interrupt() to leave 2
 * MiB on disk with a matching saved count, then alter the file or the server's answer and start
 * again. An attempt ends either in the extraction callback or as a recorded failure, and the
 * frames in between have to be pumped by the test. The server's request log and the recorded
 * failures pile up across attempts, so tests clear them or count on from what is there.
 */
#include "DownloaderSupport.h"
#include "devserver/ContentArchive.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "model/download/ResumeableDownloader.h"
#include "platform/files/File.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"
#include "platform/zip/ZipArchive.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using devserver::ContentArchive;
using model::DownloadFailureKind;
using model::ResumeableDownloader;
using platform::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

constexpr size_t MiB = 1048576;
// Used both to build the archives and to open them in Extract(), so the two sides have to agree.
const std::string kPassword = "archive-pass";

// Fixture built anew for each test. Start(), then WaitEnd(), is one attempt; the callbacks given
// in Start() leave their traces in done, extractions and fractions.
class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        // 3,158,073 bytes that do not compress, so the archive is certain to be longer than the 2
        // MiB at which Interrupt() drops the connection.
        media = model_test::Noise(3 * MiB + 12345, 7);
        archive =
            ContentArchive::Build({{"Assets/", ""}, {"a1_clip.mp4", media}, {"M1.json", R"({"Games":[]})"}},
                                  kPassword, ContentArchive::Encryption::Aes256, false);
        routes.ServeArchive(kPath, archive);
        route = std::make_shared<model_test::RecordingErrorRoute>();
        downloader = std::make_unique<ResumeableDownloader>("core", route);
        // Url() carries no scheme, so this completes it. FullUrl() and the saved keys rest on the
        // same "http:" prefix.
        downloader->SetAssetProtocol("http:");
    }

    std::string Url() const { return "//127.0.0.1:" + std::to_string(server.port()) + kPath; }
    std::string FullUrl() const { return "http:" + Url(); }
    std::string Folder() const { return (device.folder() / "combinedModules").string(); }
    // Builds the key from the owner name and the full URL, apart from the downloader under test.
    // "core" has to match the name given in SetUp(), or the checks would look at keys nobody
    // writes.
    std::string Key(const std::string& suffix) const
    {
        return ResumeableDownloader::KeyBase("core", FullUrl()) + suffix;
    }

    // Extracts like the module loader: checks the whole archive, then writes its entries.
    bool Extract()
    {
        // Counted before anything can fail, so a failed extraction counts too.
        ++extractions;
        std::string error;
        auto zip = platform::ZipArchive::OpenFile(downloader->FilePath(), kPassword, &error);
        if (!zip)
            return false;
        auto result = zip->ExtractTo(Folder() + "/Assets");
        // A false from here goes back to the downloader, which reports it as an Extraction
        // failure.
        if (!result.status.ok())
            return false;
        fs::remove(downloader->FilePath());
        return true;
    }

    // Passes itself as the retry action, so calling route->lastRetry() runs a full new attempt
    // with the same callbacks. It does not clear fractions: a test that looks at the bar of a
    // single attempt clears them first.
    void Start()
    {
        done = false;
        downloader->Download(
            Url(), Folder(), [this] { Start(); },
            [this] {
                // Set before the extraction runs, so done means the download got as far as
                // extracting, not that extracting succeeded.
                done = true;
                return Extract();
            },
            [this](float f) { fractions.push_back(f); });
    }

    // True when the attempt ended in the extraction callback or in a new failure, false on a
    // timeout or an end that reported neither.
    bool WaitEnd()
    {
        // Taken on entry so that older failures do not count. A failure recorded before this call
        // would be missed, so call it right after starting, before any frame runs.
        size_t failures = route->failures.size();
        return model_test::PumpUntil(driver, [&] { return !downloader->IsDownloading(); }) &&
               (done || route->failures.size() > failures);
    }

    // Downloads the first 2 MiB and then loses the connection.
    void Interrupt()
    {
        // The fault is good for one request, so the resume that follows gets its full answer.
        server.InjectFault("GET", kPath, devserver::Fault{.dropAfterBytes = 2 * MiB, .times = 1});
        Start();
        ASSERT_TRUE(WaitEnd());
        // Expects exactly one failure in total, so a test that interrupts more than once has to
        // clear route->failures before each call.
        ASSERT_EQ(route->failures.size(), 1u);
        EXPECT_EQ(route->failures[0].kind, DownloadFailureKind::Connection);
        // The saved count and the file size agree here; the resume tests start from this state and
        // disturb one or the other.
        ASSERT_EQ(PlayerPrefs::GetString(Key("progress")), std::to_string(2 * MiB));
        ASSERT_EQ(fs::file_size(Folder() + "/M1.zip"), 2 * MiB);
        // Forgets the interrupted request, so that index 0 in a test's list is the first request
        // of the resume.
        server.ClearRequests();
    }

    // Gives an empty string when the file is missing, which cannot equal the media a test expects.
    std::string ExtractedMedia() const
    {
        auto bytes = platform::File::ReadAllBytes(Folder() + "/Assets/a1_clip.mp4");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    // The bar of one attempt: from where it stood, up to 1, never back.
    void ExpectSteadyBar() const
    {
        // Callers clear fractions after Interrupt(); otherwise the reports of the broken attempt
        // would be judged as part of this one.
        ASSERT_FALSE(fractions.empty());
        for (size_t i = 0; i < fractions.size(); ++i) {
            EXPECT_LE(fractions[i], 1.0f) << "report " << i;
            if (i > 0) {
                EXPECT_GE(fractions[i], fractions[i - 1]) << "report " << i;
            }
        }
        EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    }

    // After the resume that sent `sent` was refused a part: the whole file asked for at once, with
    // no retry to tap, and `expected` extracted from it.
    void ExpectStartedAgainAtOnce(const std::string& sent, const std::string& expected)
    {
        // The attempt makes two requests without leaving the downloading state, so one WaitEnd()
        // covers both.
        Start();
        ASSERT_TRUE(WaitEnd());
        // The one failure is the lost connection from Interrupt(); the refused part adds none.
        EXPECT_EQ(route->failures.size(), 1u) << "no retry to tap: it starts again at once";
        EXPECT_EQ(ExtractedMedia(), expected);
        auto requests = server.Requests("GET", kPath);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].Header("If-Range"), sent);
        EXPECT_FALSE(requests[1].Header("Range")) << "the second asks for the whole file";
    }

    void ExpectKeysDropped() const
    {
        // The three values saved for a download: the byte count, the full length and the version
        // tag sent as If-Range.
        for (auto suffix : {"progress", "length", "validator"})
            EXPECT_FALSE(PlayerPrefs::HasKey(Key(suffix))) << suffix;
    }

    // The last part of the path, M1.zip, is also the name of the archive in Folder().
    const std::string kPath = "/content/en/M1.zip";
    // Members are destroyed in reverse order, so the downloader goes before the route, the device,
    // the driver and the server it works with.
    devserver::DevServer server;
    devserver::ContentRoutes routes{server};
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    std::shared_ptr<model_test::RecordingErrorRoute> route;
    std::unique_ptr<ResumeableDownloader> downloader;
    std::string media;
    std::string archive;
    std::vector<float> fractions;
    bool done{false};
    int extractions{0};
};

TEST_F(DownloaderTest, FirstDownloadExtractsAndDropsItsKeys)
{
    Start();
    ASSERT_TRUE(WaitEnd());
    EXPECT_TRUE(route->failures.empty());
    EXPECT_EQ(ExtractedMedia(), media);
    EXPECT_EQ(extractions, 1);
    ExpectKeysDropped();
    // With the one download finished, the index shared by the downloaders reads empty again.
    EXPECT_EQ(PlayerPrefs::GetString(ResumeableDownloader::kIndexKey), "");
    ASSERT_FALSE(fractions.empty());
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    EXPECT_FLOAT_EQ(downloader->Progress(), 1.0f);
    auto requests = server.Requests("GET", kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].Header("Range"));
}

TEST_F(DownloaderTest, InterruptedDownloadResumesWithRangeAndValidator)
{
    Interrupt();
    ASSERT_TRUE(route->lastRetry);
    // Leaves the first entry to be the first report of the resumed attempt.
    fractions.clear();
    route->lastRetry(); // the retry popup's action
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(route->failures.size(), 1u);
    EXPECT_EQ(ExtractedMedia(), media);
    auto requests = server.Requests("GET", kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Range"), "bytes=" + std::to_string(2 * MiB) + "-");
    EXPECT_EQ(requests[0].Header("If-Range"), routes.ETag(kPath));
    // The bar goes on from where it stood.
    ASSERT_FALSE(fractions.empty());
    // About 0.66 here: 2,097,152 bytes of a little over 3,158,073. A bar that began again at 0
    // would fail.
    EXPECT_GE(fractions.front(), static_cast<float>(2 * MiB) / static_cast<float>(archive.size()));
    ExpectKeysDropped();
}

// What is really on disk decides where a resume starts.
TEST_F(DownloaderTest, ResumeOffsetFollowsTheFileOnDisk)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> damage;
        std::string expectedRange; // empty: no Range header
    };
    // The resume starts at the smaller of saved count and file size. With a count of 2,097,152, a
    // file grown to 2,102,152 resumes at 2,097,152, a file cut to 1,048,576 resumes there, and a
    // missing file means no Range at all.
    std::vector<Case> cases{
        {"surplus bytes after a crash are cut",
         [](const std::string& file) {
             std::ofstream(file, std::ios::app | std::ios::binary) << std::string(5000, 'x');
         },
         "bytes=" + std::to_string(2 * MiB) + "-"},
        {"a shorter file resumes from its size", [](const std::string& file) { fs::resize_file(file, MiB); },
         "bytes=" + std::to_string(MiB) + "-"},
        {"a count without its file starts again", [](const std::string& file) { fs::remove(file); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes what the case before extracted, so its media cannot make this case pass.
        fs::remove_all(Folder());
        route->failures.clear();
        Interrupt();
        // Drops the failure that Interrupt() caused, so the list has to stay empty through the
        // resume.
        route->failures.clear();
        c.damage(Folder() + "/M1.zip");
        Start();
        ASSERT_TRUE(WaitEnd());
        EXPECT_TRUE(route->failures.empty());
        EXPECT_EQ(ExtractedMedia(), media);
        auto requests = server.Requests("GET", kPath);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Header("Range").value_or(""), c.expectedRange);
    }
}

// The server sends the archive from its first byte although a range was asked for. Those bytes
// have to replace the 2 MiB on disk; appended to them they would make a broken archive.
TEST_F(DownloaderTest, WholeAnswerToARangeRequestRestartsTheFile)
{
    Interrupt();
    routes.SetIgnoreRange(kPath, true);
    fractions.clear();
    Start();
    ASSERT_TRUE(WaitEnd());
    EXPECT_TRUE(route->failures.size() == 1);
    EXPECT_EQ(ExtractedMedia(), media);
    // The file starts over from zero, yet the reported fraction must not fall.
    ExpectSteadyBar();
}

// The saved validator no longer matches the new archive, so the If-Range condition fails and the
// server answers with the whole new file instead of a part.
TEST_F(DownloaderTest, ChangedArchiveIsNeverStitchedOntoTheOldOne)
{
    Interrupt();
    std::string newMedia = model_test::Noise(3 * MiB, 99);
    routes.ServeArchive(kPath, ContentArchive::Build({{"a1_clip.mp4", newMedia}}, kPassword,
                                                     ContentArchive::Encryption::Pkware, false));
    fractions.clear();
    Start();
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(route->failures.size(), 1u);
    EXPECT_EQ(ExtractedMedia(), newMedia);
    ExpectSteadyBar();
}

TEST_F(DownloaderTest, APartOfAnotherArchiveFromAServerThatIgnoresIfRangeStartsTheDownloadAgain)
{
    Interrupt();
    // Read before the new archive is served, since the resume sends the validator of the old one.
    const std::string sent = routes.ETag(kPath);
    std::string newMedia = model_test::Noise(3 * MiB, 77);
    routes.ServeArchive(kPath, ContentArchive::Build({{"a1_clip.mp4", newMedia}}, kPassword,
                                                     ContentArchive::Encryption::Pkware, false));
    // Makes the server send a part of the new archive in spite of the outdated validator, so it is
    // left to the downloader to notice the mismatch.
    routes.SetIgnoreIfRange(kPath, true);
    ExpectStartedAgainAtOnce(sent, newMedia);
}

// After an If-Range, a part without ETag or Last-Modified cannot show it is of the file held: the
// download starts again from the first byte at once, and what it keeps is the archive served whole.
TEST_F(DownloaderTest, APartThatNamesNoValidatorAfterIfRangeStartsTheDownloadAgain)
{
    Interrupt();
    const std::string sent = routes.ETag(kPath);
    ASSERT_FALSE(sent.empty());
    std::string newMedia = model_test::Noise(3 * MiB, 55);
    // Shared with the route handler, which captures the pointer by value and so keeps the bytes
    // alive for as long as the route exists.
    auto newArchive = std::make_shared<const std::string>(ContentArchive::Build(
        {{"a1_clip.mp4", newMedia}}, kPassword, ContentArchive::Encryption::Pkware, false));
    // The handler's part begins at 2 MiB, so the archive has to reach past that point for the part
    // to hold any bytes.
    ASSERT_GT(newArchive->size(), 2 * MiB);
    // A server that answers every range with a part, and names no version of the file.
    server.Route("GET", kPath, [newArchive](const devserver::Request& request) {
        const std::string& bytes = *newArchive;
        auto range = request.Header("Range");
        // The second request comes without a Range and gets the whole archive, which is what lets
        // the attempt finish.
        if (!range)
            return devserver::Response::Bytes(bytes, "application/zip");
        // The same offset as the count saved by Interrupt(), so the part begins exactly where the
        // downloader asked and its position gives no reason to refuse it.
        const size_t first = 2 * MiB;
        auto part = devserver::Response::Bytes(bytes.substr(first), "application/zip", 206);
        // Assigning the whole list leaves Content-Range as the one header set here, with no ETag
        // or Last-Modified. The last position is inclusive, hence size - 1.
        part.headers = {{"Content-Range", "bytes " + std::to_string(first) + "-" +
                                              std::to_string(bytes.size() - 1) + "/" +
                                              std::to_string(bytes.size())}};
        return part;
    });
    ExpectStartedAgainAtOnce(sent, newMedia);
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Warning, "names no version"));
}

// Nothing in the answer tells the versions apart, so the resumed file is a stitch of two: its
// check fails, nothing of it is extracted, and the retry downloads the new version whole.
TEST_F(DownloaderTest, TwoVersionsUnderOneETagNeverMakeAMixedModule)
{
    Interrupt();
    const std::string etag = routes.ETag(kPath);
    // Same length as the first media but another seed, so the bytes differ while the size does
    // not.
    std::string newMedia = model_test::Noise(3 * MiB + 12345, 8);
    std::string newArchive =
        ContentArchive::Build({{"Assets/", ""}, {"a1_clip.mp4", newMedia}, {"M1.json", R"({"Games":[]})"}},
                              kPassword, ContentArchive::Encryption::Aes256, false);
    // With equal sizes the total in the answer cannot give the change away either.
    ASSERT_EQ(newArchive.size(), archive.size());
    routes.ServeOtherVersionUnderTheSameETag(kPath, newArchive);
    ASSERT_EQ(routes.ETag(kPath), etag);
    Start();
    ASSERT_TRUE(WaitEnd());
    auto requests = server.Requests("GET", kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("If-Range"), etag) << "the resume itself was reached";
    // The first failure is the lost connection from Interrupt(), the second the failed check of
    // the stitched file.
    ASSERT_EQ(route->failures.size(), 2u);
    EXPECT_EQ(route->failures[1].kind, DownloadFailureKind::Extraction);
    EXPECT_FALSE(fs::exists(Folder() + "/Assets/a1_clip.mp4")) << "nothing of the stitched file is written";
    // Archive and keys have to go together: were they kept, the retry would resume onto the same
    // bad bytes.
    EXPECT_FALSE(fs::exists(Folder() + "/M1.zip"));
    ExpectKeysDropped();

    server.ClearRequests();
    route->lastRetry();
    ASSERT_TRUE(WaitEnd());
    EXPECT_FALSE(server.Requests("GET", kPath).at(0).Header("Range"));
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(ExtractedMedia() == newMedia) << "the new version, whole";
}

TEST_F(DownloaderTest, AFolderWhereTheArchiveGoesGivesWay)
{
    // A folder with something in it, so neither opening the path for writing nor a plain,
    // non-recursive remove would get it out of the way.
    fs::create_directories(Folder() + "/M1.zip/junk");
    Start();
    ASSERT_TRUE(WaitEnd());
    EXPECT_TRUE(route->failures.empty());
    EXPECT_EQ(ExtractedMedia(), media);
}

TEST_F(DownloaderTest, FailedExtractionDeletesTheArchiveAndRoutesToRetry)
{
    // Bypasses Start(), so done stays false and WaitEnd() can succeed only through the recorded
    // failure.
    downloader->Download(
        Url(), Folder(), [] {}, [] { return false; });
    ASSERT_TRUE(WaitEnd());
    ASSERT_EQ(route->failures.size(), 1u);
    EXPECT_EQ(route->failures[0].kind, DownloadFailureKind::Extraction);
    EXPECT_FALSE(fs::exists(Folder() + "/M1.zip"));
    ExpectKeysDropped();
    // The retry downloads from the first byte.
    server.ClearRequests();
    // Back to the fixture's callbacks, so this attempt really extracts.
    Start();
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(ExtractedMedia(), media);
    EXPECT_FALSE(server.Requests("GET", kPath).at(0).Header("Range"));
}

// A complete file whose extraction never ran (a crash) is checked and extracted on a 416.
TEST_F(DownloaderTest, RangeNotSatisfiableWithACompleteFileExtracts)
{
    fs::create_directories(Folder());
    ASSERT_TRUE(
        platform::File::WriteAllBytes(
            Folder() + "/M1.zip", std::span(reinterpret_cast<const uint8_t*>(archive.data()), archive.size()))
            .ok());
    // The count equals the size, so the request asks from one past the last byte, a range the
    // server cannot satisfy.
    PlayerPrefs::SetString(Key("progress"), std::to_string(archive.size()));
    PlayerPrefs::SetString(Key("length"), std::to_string(archive.size()));
    // Has to match the served archive: with another validator the If-Range would fail and the
    // whole file would be sent instead of a 416.
    PlayerPrefs::SetString(Key("validator"), routes.ETag(kPath));
    Start();
    ASSERT_TRUE(WaitEnd());
    EXPECT_TRUE(route->failures.empty());
    EXPECT_EQ(ExtractedMedia(), media);
    EXPECT_EQ(server.Requests("GET", kPath).at(0).Header("Range"),
              "bytes=" + std::to_string(archive.size()) + "-");
    ExpectKeysDropped();
}

TEST_F(DownloaderTest, EveryEndWithoutContentReachesTheRetryRoute)
{
    // One second, so the stalled case ends well within the 20 seconds PumpUntil allows.
    platform::http::HttpClient::Current().SetStallTimeout(1);
    struct Case {
        const char* name;
        // Called inside the loop after the faults are cleared, so a case's setup cannot be undone
        // by the loop or leak into the case before it.
        std::function<std::string()> arrange; // gives the URL
        DownloadFailureKind kind;
        // 0 where the failure comes with no HTTP status to report.
        int status;
        // When true, the progress key must still exist. False means it is not checked, not that it
        // must be gone.
        bool keepsKeys;
    };
    std::vector<Case> cases{
        {"error status",
         [&] {
             server.InjectFault("GET", kPath,
                                devserver::Fault{.status = 404, .body = R"({"message":"gone"})"});
             return Url();
         },
         DownloadFailureKind::HttpStatus, 404, true},
        {"server stalls",
         [&] {
             server.InjectFault("GET", kPath, devserver::Fault{.neverAnswer = true, .times = 1});
             return Url();
         },
         DownloadFailureKind::TimedOut, 0, true},
        {"connection refused",
         [] { return "//127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/en/M1.zip"; },
         DownloadFailureKind::Connection, 0, true},
        {"another part of the archive",
         [&] {
             server.Route("GET", "/wrong/M1.zip", [](const devserver::Request&) {
                 auto r = devserver::Response::Bytes("abc", "application/zip", 206);
                 r.headers = {{"Content-Range", "bytes 0-2/3"}};
                 return r;
             });
             // A saved count of 2 and the file "ab" make the downloader ask from byte 2, but the
             // answer covers bytes 0 to 2. Appending it would give "ababc", so it has to be
             // refused.
             PlayerPrefs::SetString(
                 ResumeableDownloader::KeyBase("core", "http://127.0.0.1:" + std::to_string(server.port()) +
                                                           "/wrong/M1.zip") +
                     "progress",
                 "2");
             fs::create_directories(Folder());
             std::ofstream(Folder() + "/M1.zip") << "ab";
             return "//127.0.0.1:" + std::to_string(server.port()) + "/wrong/M1.zip";
         },
         DownloadFailureKind::BadAnswer, 206, false},
        {"a plain-http host that is not loopback", [] { return std::string("http://example.com/M1.zip"); },
         DownloadFailureKind::RefusedUrl, 0, false},
        {"a loopback name that hides another host",
         [] { return std::string("http://127.0.0.1:80@example.com/M1.zip"); },
         DownloadFailureKind::RefusedUrl, 0, false},
        {"a redirect to a plain-http host that is not loopback",
         [&] {
             // A documentation address: nothing answers there, so only a refusal ends it at once.
             server.Route("GET", "/moved/M1.zip", [](const devserver::Request&) {
                 auto r = devserver::Response::Text("", 302);
                 r.headers = {{"Location", "http://192.0.2.1/M1.zip"}};
                 return r;
             });
             return "//127.0.0.1:" + std::to_string(server.port()) + "/moved/M1.zip";
         },
         DownloadFailureKind::RefusedUrl, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 404 fault sets no limit on its uses, so it has to be cleared before the next case.
        server.ClearFaults();
        route->failures.clear();
        std::string url = c.arrange();
        bool retried = false;
        downloader->Download(
            url, Folder(), [&] { retried = true; }, [] { return true; });
        // Waits on the list itself rather than with WaitEnd(), which would miss a failure recorded
        // before Download returned.
        ASSERT_TRUE(model_test::PumpUntil(driver, [&] { return !route->failures.empty(); }));
        EXPECT_FALSE(downloader->IsDownloading());
        EXPECT_EQ(route->failures[0].kind, c.kind);
        EXPECT_EQ(route->failures[0].statusCode, c.status);
        ASSERT_TRUE(route->lastRetry);
        route->lastRetry();
        EXPECT_TRUE(retried);
        if (c.keepsKeys) {
            // Adding "http:" fits because the cases that keep their keys give URLs without a
            // scheme.
            EXPECT_TRUE(
                PlayerPrefs::HasKey(ResumeableDownloader::KeyBase("core", "http:" + url) + "progress"));
        }
    }
}

TEST_F(DownloaderTest, KeysBelongToOneDownloaderAndOneUrl)
{
    Interrupt();
    // The same archive name in another language, and another owner of the same URL, start fresh.
    ResumeableDownloader tasks("tasks", route);
    tasks.SetAssetProtocol("http:");
    std::string other = "/content/zh/M1.zip";
    routes.ServeArchive(other, archive);
    bool extracted = false;
    // The callback assigns and returns true, so the archive counts as extracted without being
    // opened.
    tasks.Download("//127.0.0.1:" + std::to_string(server.port()) + other, (device.folder() / "zh").string(),
                   {}, [&] { return extracted = true; });
    ASSERT_TRUE(model_test::PumpUntil(driver, [&] { return !tasks.IsDownloading(); }));
    EXPECT_TRUE(extracted);
    EXPECT_FALSE(server.Requests("GET", other).at(0).Header("Range"));
    // The other downloader's whole run, from start to finish, left this one's saved count alone.
    EXPECT_EQ(PlayerPrefs::GetString(Key("progress")), std::to_string(2 * MiB));

    // The data-version reset drops every download's counts.
    ResumeableDownloader::ForgetAllDownloads();
    EXPECT_FALSE(PlayerPrefs::HasKey(Key("progress")));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key("validator")));
}

TEST_F(DownloaderTest, TwoDownloadersNeverWriteOneFile)
{
    ResumeableDownloader second("missions", route);
    second.SetAssetProtocol("http:");
    Start();
    // Called before any frame runs, while the first download still holds the path. The owner names
    // differ, so the refusal has to come from the shared file, not from a shared key.
    EXPECT_FALSE(second.Download(Url(), Folder(), {}, [] { return true; }));
    ASSERT_TRUE(WaitEnd());
    // The refused call must not have disturbed the download already under way.
    EXPECT_EQ(ExtractedMedia(), media);
}

} // namespace
