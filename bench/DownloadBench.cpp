// The module archive's download as the trainee waits for it: our resumable downloader in the app's
// real-time frame loop (60 frames a second) against `curl -o`, from the same local server, in turn.
// Also the peak memory of our download, which must not grow with the archive (the server runs in a
// process of its own, so that only the download is measured).
// Usage: bench_DownloadBench [pairs] [MiB ...]   (default 9 pairs of 10, 50 and 200 MiB)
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

double OurDownload(engine::testing::TestDriver& driver, platform::testing::TestDevice& device,
                   RealTimeLoop& loop, const std::string& url, size_t expected)
{
    auto folder = (device.folder() / "ours").string();
    std::filesystem::remove_all(folder);
    model::ResumeableDownloader downloader("bench");
    downloader.SetAssetProtocol("http:");
    bool ok = false;
    // Done when the archive is whole on disk and handed on (to its extraction in the app), as
    // curl is done when it exits; the loop notices only after that frame's wait.
    const auto start = std::chrono::steady_clock::now();
    auto done = start;
    downloader.Download(url, folder, {}, [&] {
        done = std::chrono::steady_clock::now();
        ok = std::filesystem::file_size(downloader.FilePath()) == expected;
        return ok;
    });
    loop.RunUntil([&] { return !downloader.IsDownloading(); }, 120);
    (void)driver;
    if (!ok)
        std::fprintf(stderr, "our download failed\n");
    return std::chrono::duration<double>(done - start).count();
}

double CurlDownload(platform::testing::TestDevice& device, const std::string& url)
{
    auto file = (device.folder() / "curl.zip").string();
    std::filesystem::remove(file);
    return bench::Seconds([&] {
        if (!bench::Run("curl -s -f -o '" + file + "' '" + url + "'"))
            std::fprintf(stderr, "curl failed\n");
    });
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = argc > 1 ? std::atoi(argv[1]) : 9;
    std::vector<size_t> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(static_cast<size_t>(std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {10, 50, 200};

    // The server's process: every archive, then its port on the pipe, then it serves until we end.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return 1;
    pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        devserver::DevServer server;
        devserver::ContentRoutes routes{server};
        for (size_t mib : sizes)
            routes.ServeArchive("/en/M" + std::to_string(mib) + ".zip",
                                bench::Noise(mib * bench::MiB, static_cast<uint32_t>(mib)));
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
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop{driver.engine(), device.device()};
    for (size_t mib : sizes) {
        std::string path = "/en/M" + std::to_string(mib) + ".zip";
        const size_t bytes = mib * bench::MiB;
        std::string ourUrl = "//" + host + path;
        std::string curlUrl = "http://" + host + path;
        bench::Paired(
            "download " + std::to_string(mib) + " MiB in the frame loop vs curl -o", pairs,
            [&] { return OurDownload(driver, device, loop, ourUrl, bytes); },
            [&] { return CurlDownload(device, curlUrl); }, true);
        bench::ResetPeakMemory();
        double before = bench::CurrentMemoryMiB();
        OurDownload(driver, device, loop, ourUrl, bytes);
        std::printf("%-58s %.1f MiB above the %.1f MiB before it\n",
                    ("peak memory of our " + std::to_string(mib) + " MiB download").c_str(),
                    bench::PeakMemoryMiB() - before, before);
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return 0;
}
