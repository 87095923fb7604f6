// The frame loop while a module loads: the longest frame and the frame count while the app's
// real-time loop downloads, extracts and parses a module archive of about 50 MiB (the sample
// module's media and a large medium) through the core game model, several times.
// Usage: bench_ModuleLoadBench [runs] [MiB]   (default 5 runs, 50 MiB)
#include "BenchSupport.h"
#include "ModuleWorld.h"
#include "engine/Engine.h"

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    size_t mib = argc > 2 ? static_cast<size_t>(std::atoi(argv[2])) : 50;

    bench::ModuleWorld world;
    auto entries = devserver::SampleWorld::ModuleArchiveEntries();
    for (size_t i = 0; i * 2 < mib; ++i)
        entries.push_back({"big" + std::to_string(i) + "_clip.mp4",
                           bench::Noise(2 * bench::MiB, static_cast<uint32_t>(i))});
    world.content.ServeArchive(devserver::SampleWorld::ModuleArchivePath(),
                               devserver::ContentArchive::Build(
                                   entries, world.kPassword, devserver::ContentArchive::Encryption::Pkware));
    entries.clear();

    std::vector<double> longest, totals;
    for (int run = 0; run < runs; ++run) {
        auto module = world.Fresh();
        bench::FrameWatch watch{world.driver.engine()};
        double total = bench::Seconds([&] {
            watch.Restart();
            world.model->DownloadOrLoadModuleV2(module);
            if (!world.WaitDone(120))
                std::fprintf(stderr, "the module did not load\n");
        });
        longest.push_back(watch.longest);
        totals.push_back(total);
        std::printf("run %d: %zu MiB module loaded in %.0f ms, %d frames, longest frame %.1f ms\n", run + 1,
                    mib, total * 1000, watch.frames, watch.longest * 1000);
    }
    std::printf("%-58s %.1f ms (median of %d runs; the goal is at most 50 ms)\n",
                "longest frame while a module loads", bench::Median(longest) * 1000, runs);
    std::printf("%-58s %.0f ms\n", "module load, median", bench::Median(totals) * 1000);
    return 0;
}
