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
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr size_t MiB = 1048576;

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
    const std::string folder = (device.folder() / "combinedModules").string();
    const std::string prefs = (device.folder() / "crash-prefs.json").string();
    const std::string url = "//127.0.0.1:" + std::to_string(server.port()) + path;
    const std::string key = model::ResumeableDownloader::KeyBase("crash", "http:" + url) + "progress";
    const std::string copy = (device.folder() / "extracted.bin").string();

    // The app's run: download until done, then "extract" (keep a copy of what was downloaded).
    auto start = [&] {
        pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        platform::Device childDevice(prefs);
        engine::testing::TestDriver driver;
        model::ResumeableDownloader downloader("crash");
        downloader.SetAssetProtocol("http:");
        // Checkpoints often, so that kills land between saved counts of every size.
        downloader.SetCheckpointInterval(std::chrono::milliseconds(3));
        bool extracted = false;
        downloader.Download(url, folder, {}, [&] {
            std::error_code ec;
            fs::copy_file(downloader.FilePath(), copy, fs::copy_options::overwrite_existing, ec);
            extracted = !ec;
            return extracted;
        });
        model_test::PumpUntil(
            driver, [&] { return !downloader.IsDownloading(); }, 60);
        ::_exit(extracted ? 0 : 3);
    };

    std::mt19937 random{20261227};
    int killedMidway = 0;
    int resumedFromACount = 0;
    for (int round = 0; round < 16 && !fs::exists(copy); ++round) {
        pid_t child = start();
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(2, 150)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status))
            ++killedMidway;

        platform::Device probe(prefs);
        std::error_code ec;
        auto size = fs::file_size(folder + "/M1.zip", ec);
        int64_t onDisk = ec ? 0 : static_cast<int64_t>(size);
        auto text = platform::PlayerPrefs::GetString(key);
        int64_t count = text.empty() ? 0 : std::stoll(text);
        EXPECT_LE(count, onDisk) << "round " << round;
        resumedFromACount += count > 0 ? 1 : 0;
    }
    if (!fs::exists(copy)) {
        pid_t child = start();
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto downloaded = platform::File::ReadAllBytes(copy);
    ASSERT_TRUE(downloaded);
    EXPECT_TRUE(std::string(downloaded->begin(), downloaded->end()) == archive) << "not the server's archive";
    EXPECT_GT(killedMidway, 0);
    RecordProperty("killedMidway", killedMidway);
    RecordProperty("resumedFromACount", resumedFromACount);
}

} // namespace
