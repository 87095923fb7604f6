#include "DownloaderSupport.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "model/download/ResumeableDownloader.h"
#include "platform/Device.h"
#include "platform/files/File.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr size_t MiB = 1048576;

// The app's run as a process of its own: downloads until done, then "extracts" (keeps a copy of
// what was downloaded) and exits 0. The server and the checks stay in the test's process.
class KilledDownload {
public:
    KilledDownload(const devserver::DevServer& server, const std::string& path,
                   const platform::testing::TestDevice& device)
        : _folder((device.folder() / "combinedModules").string()),
          _prefs((device.folder() / "crash-prefs.json").string()),
          _url("//127.0.0.1:" + std::to_string(server.port()) + path),
          _copy((device.folder() / "extracted.bin").string())
    {}

    // The child runs this test binary again from its start (exec) as `RunChild` below: a fork
    // alone of this many-threaded process keeps the locks its other threads held at the fork
    // (the sanitizer's allocator among them), on which the child's own threads can wait for
    // good. Everything the child is given is made before the fork, so that nothing allocates
    // between the fork and the exec.
    pid_t Start(std::chrono::milliseconds checkpointInterval) const
    {
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry)
            env.emplace_back(*entry);
        env.push_back(std::string{kChildUrl} + "=" + _url);
        env.push_back(std::string{kChildFolder} + "=" + _folder);
        env.push_back(std::string{kChildPrefs} + "=" + _prefs);
        env.push_back(std::string{kChildCopy} + "=" + _copy);
        env.push_back(std::string{kChildInterval} + "=" + std::to_string(checkpointInterval.count()));
        std::vector<char*> envp;
        for (auto& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe", filter = "--gtest_filter=DownloaderCrashChild.Download";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        ::execve(self.c_str(), argv, envp.data());
        ::_exit(127);
    }

    // The child's run: downloads until done, then "extracts" and exits.
    [[noreturn]] static void RunChild(const std::string& url, const std::string& folder,
                                      const std::string& prefs, const std::string& copy,
                                      std::chrono::milliseconds checkpointInterval)
    {
        platform::Device childDevice(prefs);
        engine::testing::TestDriver driver;
        model::ResumeableDownloader downloader("crash");
        downloader.SetAssetProtocol("http:");
        downloader.SetCheckpointInterval(checkpointInterval);
        bool extracted = false;
        downloader.Download(url, folder, {}, [&] {
            // Copied aside and renamed, so a kill during the copy leaves no half copy behind.
            std::error_code ec;
            fs::copy_file(downloader.FilePath(), copy + ".part", fs::copy_options::overwrite_existing, ec);
            if (!ec)
                fs::rename(copy + ".part", copy, ec);
            extracted = !ec;
            return extracted;
        });
        model_test::PumpUntil(
            driver, [&] { return !downloader.IsDownloading(); }, 60);
        ::_exit(extracted ? 0 : 3);
    }

    static constexpr const char* kChildUrl = "VOXLA_CRASH_CHILD_URL";
    static constexpr const char* kChildFolder = "VOXLA_CRASH_CHILD_FOLDER";
    static constexpr const char* kChildPrefs = "VOXLA_CRASH_CHILD_PREFS";
    static constexpr const char* kChildCopy = "VOXLA_CRASH_CHILD_COPY";
    static constexpr const char* kChildInterval = "VOXLA_CRASH_CHILD_INTERVAL_MS";

    // The count a next start would read, and the bytes it would find.
    int64_t SavedCount() const
    {
        platform::Device probe(_prefs);
        auto text = platform::PlayerPrefs::GetString(
            model::ResumeableDownloader::KeyBase("crash", "http:" + _url) + "progress");
        return text.empty() ? 0 : std::stoll(text);
    }
    int64_t FileSize() const
    {
        std::error_code ec;
        auto size = fs::file_size(_folder + "/M1.zip", ec);
        return ec ? 0 : static_cast<int64_t>(size);
    }
    const std::string& copy() const { return _copy; }

private:
    std::string _folder;
    std::string _prefs;
    std::string _url;
    std::string _copy;
};

// A download killed (SIGKILL) at random instants and started again each time: whatever the
// instant, the count the next start reads never exceeds the bytes on disk, and the archive ends
// byte for byte the server's.
TEST(DownloaderCrash, KilledAtRandomInstantsTheCountNeverExceedsTheFileAndTheArchiveEndsWhole)
{
    const std::string path = "/content/en/M1.zip";
    const std::string archive = model_test::Noise(40 * MiB, 11);
    devserver::DevServer server;
    devserver::ContentRoutes routes{server};
    routes.ServeArchive(path, archive);
    server.Start();
    platform::testing::TestDevice device;
    KilledDownload run(server, path, device);

    std::mt19937 random{20261227};
    int killedMidway = 0;
    int resumedFromACount = 0;
    for (int round = 0; round < 16 && !fs::exists(run.copy()); ++round) {
        // Checkpoints often, so that kills land between saved counts of every size.
        pid_t child = run.Start(std::chrono::milliseconds(3));
        ASSERT_GT(child, 0);
        // Within the first tens of milliseconds: a whole download takes little more here.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(2, 40)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status))
            ++killedMidway;

        int64_t count = run.SavedCount();
        EXPECT_LE(count, run.FileSize()) << "round " << round;
        resumedFromACount += count > 0 ? 1 : 0;
    }
    if (!fs::exists(run.copy())) {
        pid_t child = run.Start(std::chrono::milliseconds(3));
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto downloaded = platform::File::ReadAllBytes(run.copy());
    ASSERT_TRUE(downloaded);
    EXPECT_TRUE(std::string(downloaded->begin(), downloaded->end()) == archive) << "not the server's archive";
    EXPECT_GT(killedMidway, 0);
    RecordProperty("killedMidway", killedMidway);
    RecordProperty("resumedFromACount", resumedFromACount);
}

// The killed download's own process (see KilledDownload::Start); skipped when run otherwise.
TEST(DownloaderCrashChild, Download)
{
    const char* url = std::getenv(KilledDownload::kChildUrl);
    if (!url)
        GTEST_SKIP() << "the kill tests' child only";
    KilledDownload::RunChild(
        url, std::getenv(KilledDownload::kChildFolder), std::getenv(KilledDownload::kChildPrefs),
        std::getenv(KilledDownload::kChildCopy),
        std::chrono::milliseconds(std::stoll(std::getenv(KilledDownload::kChildInterval))));
}

bool WaitFor(const std::function<bool()>& done)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Kills at chosen points of one download, the server holding the answer still midway so the
// point is known: just after a checkpoint saved the count, and between checkpoints (bytes on
// disk past the saved count). Each next start resumes from the saved count, never past the file,
// and the archive ends byte for byte the server's.
TEST(DownloaderCrash, KilledAtChosenPointsEachStartResumesFromTheSavedCountAndTheArchiveEndsWhole)
{
    const std::string path = "/content/en/M1.zip";
    const std::string archive = model_test::Noise(6 * MiB + 4321, 12);
    devserver::DevServer server;
    devserver::ContentRoutes routes{server};
    routes.ServeArchive(path, archive);
    server.Start();
    platform::testing::TestDevice device;
    KilledDownload run(server, path, device);
    const int64_t fragment = static_cast<int64_t>(model::ResumeableDownloader::kFragmentSize);

    struct Kill {
        const char* name;
        std::chrono::milliseconds checkpointInterval;
        size_t stallAfterBytes;    // of this start's answer
        int64_t fileAtKill;        // the bytes on disk when the kill comes
        int64_t savedAtKill;       // the count saved by then
        std::string expectedRange; // of this start's request; empty: none
    };
    const std::vector<Kill> kills{
        // Every fragment's count saved at once: killed as soon as the second one's is.
        {"just after a checkpoint", std::chrono::milliseconds(0), 2 * MiB + MiB / 2, 2 * fragment,
         2 * fragment, ""},
        // No checkpoint during this start: two more fragments reach the file, the count stays.
        {"between checkpoints", std::chrono::hours(1), 2 * MiB + MiB / 2, 4 * fragment, 2 * fragment,
         "bytes=" + std::to_string(2 * fragment) + "-"},
    };
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.name);
        server.ClearRequests();
        server.InjectFault("GET", path,
                           devserver::Fault{.stallAfterBytes = kill.stallAfterBytes, .times = 1});
        pid_t child = run.Start(kill.checkpointInterval);
        ASSERT_GT(child, 0);
        bool reached = WaitFor(
            [&] { return run.FileSize() == kill.fileAtKill && run.SavedCount() == kill.savedAtKill; });
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(reached) << "file " << run.FileSize() << ", count " << run.SavedCount();
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_LE(run.SavedCount(), run.FileSize());
        auto requests = server.Requests("GET", path);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Header("Range").value_or(""), kill.expectedRange);
    }

    // The last start resumes after the saved count (the surplus past it cut) and completes.
    server.ClearRequests();
    pid_t child = run.Start(model::ResumeableDownloader::kCheckpointInterval);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto requests = server.Requests("GET", path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Range").value_or(""), "bytes=" + std::to_string(2 * fragment) + "-");
    EXPECT_EQ(requests[0].Header("If-Range").value_or(""), routes.ETag(path));
    auto downloaded = platform::File::ReadAllBytes(run.copy());
    ASSERT_TRUE(downloaded);
    EXPECT_TRUE(std::string(downloaded->begin(), downloaded->end()) == archive) << "not the server's archive";
}

} // namespace
