// The module archive's extraction: ours (ZipArchive) against `unzip -P` on the same traditionally
// encrypted archive, in turn; then ours on the AES archive of the same entries, against the same
// unzip run; and the peak memory of our extraction, which must not grow with the archive.
// Usage: bench_ExtractBench [pairs] [MiB ...]   (default 7 pairs of 50 and 200 MiB)
#include "BenchSupport.h"
#include "devserver/ContentArchive.h"
#include "platform/testing/TestDevice.h"
#include "platform/zip/ZipArchive.h"

#include <filesystem>
#include <fstream>

namespace {

// Bench-only archive password; the application reads its own from the settings.
const std::string kPassword = "bench-archive-password";

std::vector<devserver::ContentArchive::Entry> Entries(size_t mib)
{
    // Media as the content service publishes them, and the module content file.
    std::vector<devserver::ContentArchive::Entry> entries;
    for (size_t i = 0; i * 2 < mib; ++i)
        entries.push_back({"a" + std::to_string(i) + "_clip" + std::to_string(i) + ".mp4",
                           bench::Noise(2 * bench::MiB, static_cast<uint32_t>(i))});
    entries.push_back({"audio/", ""});
    entries.push_back({"audio/line1.ogg", bench::Noise(300000, 99)});
    entries.push_back({"mod-1.json", bench::ModuleContent("mod-1", 2 * bench::MiB, 1).dump()});
    return entries;
}

double Ours(const std::string& archive, const std::string& folder)
{
    std::filesystem::remove_all(folder);
    return bench::Seconds([&] {
        std::string error;
        auto zip = platform::ZipArchive::OpenFile(archive, kPassword, &error);
        if (!zip || !zip->ExtractTo(folder).status.ok())
            std::fprintf(stderr, "our extraction failed %s\n", error.c_str());
    });
}

double Unzip(const std::string& archive, const std::string& folder)
{
    std::filesystem::remove_all(folder);
    return bench::Seconds([&] {
        if (!bench::Run("unzip -q -o -P '" + kPassword + "' '" + archive + "' -d '" + folder + "'"))
            std::fprintf(stderr, "unzip failed\n");
    });
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<size_t> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(static_cast<size_t>(std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {50, 200};

    platform::testing::TestDevice device;
    for (size_t mib : sizes) {
        auto entries = Entries(mib);
        std::string pkware = (device.folder() / "pkware.zip").string();
        std::string aes = (device.folder() / "aes.zip").string();
        std::ofstream(pkware, std::ios::binary) << devserver::ContentArchive::Build(
            entries, kPassword, devserver::ContentArchive::Encryption::Pkware);
        std::ofstream(aes, std::ios::binary) << devserver::ContentArchive::Build(
            entries, kPassword, devserver::ContentArchive::Encryption::Aes256);
        entries.clear();
        std::string ours = (device.folder() / "ours").string();
        std::string theirs = (device.folder() / "theirs").string();
        std::string size = std::to_string(mib) + " MiB";
        bench::Paired(
            "extract " + size + " PKWARE vs unzip -P", pairs, [&] { return Ours(pkware, ours); },
            [&] { return Unzip(pkware, theirs); }, false);
        bench::Paired(
            "extract " + size + " AES (ours) vs unzip -P of the PKWARE one", pairs,
            [&] { return Ours(aes, ours); }, [&] { return Unzip(pkware, theirs); }, false);
        for (const auto& [name, archive] : {std::pair{"PKWARE", pkware}, std::pair{"AES", aes}}) {
            std::filesystem::remove_all(ours);
            bench::ResetPeakMemory();
            double before = bench::CurrentMemoryMiB();
            Ours(archive, ours);
            std::printf("%-58s %.1f MiB above the %.1f MiB before it\n",
                        ("peak memory of our " + size + " " + name + " extraction").c_str(),
                        bench::PeakMemoryMiB() - before, before);
        }
        std::filesystem::remove_all(ours);
        std::filesystem::remove_all(theirs);
    }
    return 0;
}
