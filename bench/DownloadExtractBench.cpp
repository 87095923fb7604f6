// A module archive of realistic size (50 MiB of media and JSON) downloaded from the devserver and
// extracted, beside the same download with curl and the same extraction with unzip.
#include "devserver/ContentArchive.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "engine/testing/TestDriver.h"
#include "model/download/ResumeableDownloader.h"
#include "platform/http/HttpClient.h"
#include "platform/testing/TestDevice.h"
#include "platform/zip/ZipArchive.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr size_t MiB = 1048576;
// Bench-only archive password; the application reads its own from the settings.
const std::string kPassword = "bench-archive-password";

// Xorshift bytes, the same for the same seed on every run, and with no pattern a compressor could
// use. The state must not start at 0, because the shifts would keep it there; the added 1 makes
// seed 0 start at 1. From there the first round gives 8193, then 8193 again, then 270369
// (0x42021), whose low byte 0x21 becomes the first character.
std::string Noise(size_t size, uint32_t seed)
{
    std::string s(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (auto& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}

// Media as the content service publishes them (already compressed, so stored), and the content
// file; traditional encryption, which unzip reads too.
struct Fixture {
    // 24 clips of 2 MiB make 48 MiB, and the 20,000 JSON objects add about 1.7 MB, which gives the
    // 50 MiB archive.
    Fixture()
    {
        std::vector<devserver::ContentArchive::Entry> entries;
        for (int i = 0; i < 24; ++i)
            entries.push_back({"a" + std::to_string(i) + "_clip" + std::to_string(i) + ".mp4", Noise(2 * MiB, i)});
        std::string json = "{\"Games\":[";
        for (int i = 0; i < 20000; ++i)
            json += (i ? "," : "") + std::string("{\"ContentfulId\":\"g") + std::to_string(i) +
                    "\",\"TemplateType\":\"MultipleChoiceText\",\"Text\":\"question text\"}";
        json += "]}";
        entries.push_back({"M1.json", json});
        archive = devserver::ContentArchive::Build(entries, kPassword, devserver::ContentArchive::Encryption::Pkware,
                                                   false);
        server.Start();
        routes.ServeArchive("/en/M1.zip", archive);
    }
    devserver::DevServer server;
    // Declared after the server it refers to, so it is constructed after it and destroyed before
    // it.
    devserver::ContentRoutes routes{server};
    std::string archive;
};

// Built on first use and shared by both benchmarks, which call this ahead of their timed loops, so
// neither building the archive nor starting the server is measured.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_OurDownloadAndExtract(benchmark::State& state)
{
    auto& fixture = Shared();
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    for (auto _ : state) {
        auto folder = (device.folder() / "ours").string();
        // Clears the previous pass's files, so that each pass starts from an empty folder with
        // nothing to resume.
        std::filesystem::remove_all(folder);
        model::ResumeableDownloader downloader("bench");
        downloader.SetAssetProtocol("http:");
        bool ok = false;
        // The extraction runs inside the hand-off callback, so the downloader learns its outcome
        // from the returned value. ok stays false if the callback is never reached, which lets the
        // one check after the loop cover a failed download too.
        downloader.Download("//127.0.0.1:" + std::to_string(fixture.server.port()) + "/en/M1.zip", folder, {}, [&] {
            std::string error;
            auto zip = platform::ZipArchive::OpenFile(downloader.FilePath(), kPassword, &error);
            ok = zip && zip->ExtractTo(folder + "/Assets").status.ok();
            std::filesystem::remove(downloader.FilePath());
            return ok;
        });
        // Download only starts the work; this loop carries it on by turns of network polling and
        // engine steps, with no frame pacing in between.
        while (downloader.IsDownloading()) {
            platform::http::HttpClient::Current().Poll(1);
            driver.Step();
        }
        if (!ok)
            state.SkipWithError("download or extraction failed");
    }
    // Counts the archive's size, not the extracted size, as BM_CurlAndUnzip does, so the two rates
    // compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.archive.size()));
}
BENCHMARK(BM_OurDownloadAndExtract)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlAndUnzip(benchmark::State& state)
{
    auto& fixture = Shared();
    platform::testing::TestDevice device;
    auto folder = (device.folder() / "theirs").string();
    std::string url = fixture.server.BaseUrl() + "en/M1.zip";
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        // curl does not create the folder of its -o file by itself, so it must exist beforehand.
        std::filesystem::create_directories(folder);
        // With -f curl fails on an HTTP error instead of saving the error page, and the && then
        // skips unzip, so either failure gives a non-zero status. The -o of unzip overwrites
        // without asking, since a prompt would stall the run.
        std::string command = "curl -s -f -o '" + folder + "/M1.zip' '" + url + "' && unzip -q -o -P '" + kPassword +
                              "' '" + folder + "/M1.zip' -d '" + folder + "/Assets'";
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("curl or unzip failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.archive.size()));
}
// Wall-clock time is needed here: curl and unzip run as child processes, whose work does not show
// in this process's own CPU time.
BENCHMARK(BM_CurlAndUnzip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
