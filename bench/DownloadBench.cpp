// The module archive's download as the trainee waits for it, ours against curl from the same local
// server, in turn, timed two ways that each compare the same work:
// - whole processes: bench_DownloadOnce (starts, downloads with our resumable downloader in the
//   app's real-time frame loop, exits at the hand-off to the extraction) against `curl -s -o`,
//   both started directly, without a shell, from their start to their exit;
// - without the process start: ours in this process (a fresh engine, so a fresh connection as
//   curl's), from the call to the hand-off, against curl's own %{time_total}.
// Both write a new file into a folder that is there, without an fsync; what differs: ours also
// saves its resume count durably (an atomic write with its fsyncs) once a second of a longer
// download, as the app does, and curl keeps no count.
// Sizes: 1 byte (the fixed cost), 1 MiB, 10, 50 and 200 MiB. Also the peak memory of our
// download, which must not grow with the archive (the server runs in a process of its own, so
// that only the download is measured).
// Usage: bench_DownloadBench [pairs] [size ...]   (default 9 pairs; a size is MiB, or "1B")
#include "BenchSupport.h"
#include "app/RealTimeLoop.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "engine/testing/TestDriver.h"
#include "model/download/ResumeableDownloader.h"
#include "platform/testing/TestDevice.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Size {
    std::string name;
    size_t bytes;
    std::string path;
};

Size ParseSize(const std::string& text)
{
    if (text == "1B")
        return {"1 byte", 1, "/en/M1B.zip"};
    const auto mib = static_cast<size_t>(std::atoi(text.c_str()));
    return {std::to_string(mib) + " MiB", mib * bench::MiB, "/en/M" + std::to_string(mib) + ".zip"};
}

// A fresh engine each time, and so a fresh connection, as curl's.
double OurDownload(platform::testing::TestDevice& device, const std::string& url, size_t expected)
{
    engine::testing::TestDriver driver;
    // The test driver logs everything; the download logs at the release app's level.
    engine::Logger::Instance().SetFilter(engine::Debug::BuildFilter());
    RealTimeLoop loop{driver.engine(), device.device()};
    auto folder = (device.folder() / "ours").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    model::ResumeableDownloader downloader("bench");
    downloader.SetAssetProtocol("http:");
    bool ok = false;
    // Done when the archive is whole on disk and handed on (to its extraction in the app), as
    // curl is done when its file is written.
    const auto start = std::chrono::steady_clock::now();
    auto done = start;
    downloader.Download(url, folder, {}, [&] {
        done = std::chrono::steady_clock::now();
        ok = std::filesystem::file_size(downloader.FilePath()) == expected;
        return ok;
    });
    loop.RunUntil([&] { return !downloader.IsDownloading(); }, 120);
    if (!ok)
        std::fprintf(stderr, "our download failed\n");
    return std::chrono::duration<double>(done - start).count();
}

double OurProcess(platform::testing::TestDevice& device, const std::string& url, size_t expected)
{
    // Both sides write a new file into a folder that is there; the driver's preference file and
    // the folder's making and removal are outside the timing, as curl's folder is.
    auto folder = (device.folder() / "ours-process").string();
    std::filesystem::remove_all(folder);
    std::filesystem::remove(folder + ".prefs.json");
    std::filesystem::create_directories(folder);
    double seconds = bench::ProcessSeconds({VOXLA_DOWNLOAD_DRIVER, url, folder, std::to_string(expected)});
    if (seconds < 0)
        std::fprintf(stderr, "our download process failed\n");
    return seconds;
}

double CurlProcess(platform::testing::TestDevice& device, const std::string& url)
{
    auto file = (device.folder() / "curl.zip").string();
    std::filesystem::remove(file);
    double seconds = bench::ProcessSeconds({"curl", "-s", "-f", "-o", file, url});
    if (seconds < 0)
        std::fprintf(stderr, "curl failed\n");
    return seconds;
}

// curl's own time from its start of the transfer to its end.
double CurlTransfer(platform::testing::TestDevice& device, const std::string& url)
{
    auto file = (device.folder() / "curl.zip").string();
    std::filesystem::remove(file);
    FILE* pipe = ::popen(("curl -s -f -o '" + file + "' -w '%{time_total}' '" + url + "'").c_str(), "r");
    double seconds = -1;
    if (pipe) {
        if (std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = -1;
        if (::pclose(pipe) != 0)
            seconds = -1;
    }
    if (seconds < 0)
        std::fprintf(stderr, "curl failed\n");
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = argc > 1 ? std::atoi(argv[1]) : 9;
    std::vector<Size> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(ParseSize(argv[i]));
    if (sizes.empty())
        for (const char* size : {"1B", "1", "10", "50", "200"})
            sizes.push_back(ParseSize(size));

    // The server's process: every archive, then its port on the pipe, then it serves until we end.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return 1;
    pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        devserver::DevServer server;
        devserver::ContentRoutes routes{server};
        uint32_t seed = 1;
        for (const auto& size : sizes)
            routes.ServeArchive(size.path, bench::Noise(size.bytes, seed++));
        server.Start();
        int port = server.port();
        if (::write(pipeFds[1], &port, sizeof port) != sizeof port)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    int port = 0;
    if (::read(pipeFds[0], &port, sizeof port) != sizeof port)
        return 1;
    const std::string host = "127.0.0.1:" + std::to_string(port);
    platform::testing::TestDevice device;
    for (const auto& size : sizes) {
        std::string ourUrl = "//" + host + size.path;
        std::string curlUrl = "http://" + host + size.path;
        bench::Paired(
            "download " + size.name + ", whole processes vs curl -o", pairs,
            [&] { return OurProcess(device, curlUrl, size.bytes); },
            [&] { return CurlProcess(device, curlUrl); }, true);
        bench::Paired(
            "download " + size.name + ", no process start vs curl", pairs,
            [&] { return OurDownload(device, ourUrl, size.bytes); },
            [&] { return CurlTransfer(device, curlUrl); }, true);
        if (size.bytes < bench::MiB)
            continue;
        bench::ResetPeakMemory();
        double before = bench::CurrentMemoryMiB();
        OurDownload(device, ourUrl, size.bytes);
        std::printf("%-58s %.1f MiB above the %.1f MiB before it\n",
                    ("peak memory of our " + size.name + " download").c_str(),
                    bench::PeakMemoryMiB() - before, before);
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return 0;
}
