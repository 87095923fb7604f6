// One module download as a process of its own: starts, downloads URL into FOLDER with our
// resumable downloader in the app's real-time frame loop, and exits once the archive is whole on
// disk and handed on. The download benchmark times it from its start to its exit against `curl -o`.
// Its preference file is FOLDER.prefs.json, beside the folder as the app keeps its data; the
// caller makes the folder and removes both afterwards, as curl is given a folder to write into.
// Usage: bench_DownloadOnce URL FOLDER BYTES   (exits 0 when the file holds BYTES bytes)
#include "app/RealTimeLoop.h"
#include "engine/testing/TestDriver.h"
#include "model/download/ResumeableDownloader.h"
#include "platform/Device.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_DownloadOnce URL FOLDER BYTES\n");
        return 2;
    }
    const std::string url = argv[1];
    const std::string folder = argv[2];
    const auto expected = static_cast<std::uintmax_t>(std::strtoull(argv[3], nullptr, 10));
    engine::testing::TestDriver driver;
    engine::Logger::Instance().SetFilter(engine::Debug::BuildFilter());
    platform::Device device{folder + ".prefs.json"};
    RealTimeLoop loop{driver.engine(), device};
    model::ResumeableDownloader downloader("bench");
    downloader.SetAssetProtocol("http:");
    // The process ends at the hand-off, as curl ends once its file is written: the rest of that
    // frame's wait is not part of the download (the archive is closed by then).
    downloader.Download(url, folder, {}, [&] {
        const bool ok = std::filesystem::file_size(downloader.FilePath()) == expected;
        std::_Exit(ok ? 0 : 1);
        return ok;
    });
    loop.RunUntil([&] { return !downloader.IsDownloading(); }, 120);
    return 1;
}
