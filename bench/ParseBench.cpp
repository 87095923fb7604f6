// Module content parsing: our parse and bind of the games against a plain nlohmann-json parse of
// the same bytes, for a module of many small games and one of few big games (about 20 MB each);
// then the app's whole parse road for such a module (training-data answer with the content in
// "elx", the archive's content file beside it, parse, bind, sessions, the cache snapshot; its
// encoding and write run on a worker after the module is done) against the plain
// parse of the content file alone.
// Usage: bench_ParseBench [pairs] [MB]   (default 7 pairs, 20 MB)
#include "BenchSupport.h"
#include "ModuleWorld.h"
#include "model/ModuleContentParser.h"
#include "platform/BackgroundTasks.h"

#include <benchmark/benchmark.h>
#include <fstream>

namespace {

double PlainParse(const std::string& text)
{
    return bench::Seconds([&] {
        auto tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    });
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
    size_t megabytes = argc > 2 ? static_cast<size_t>(std::atoi(argv[2])) : 20;

    bench::ModuleWorld world;
    auto module = world.model->FindModuleById(bench::ModuleWorld::kModule);
    for (bool fewBig : {false, true}) {
        auto content =
            bench::ModuleContent(bench::ModuleWorld::kModuleContentId, megabytes * 1000000, fewBig);
        const std::string text = content.dump();
        const size_t games = content["value"]["games"].size();
        auto mapping = model::ModuleContentParser::MappingInfo(*module, content);
        content = nullptr;
        std::string shape =
            std::to_string(games) + " games, " + std::to_string(text.size() / 1000000) + " MB";

        bench::Paired(
            "parse + bind, " + shape + " vs plain parse", pairs,
            [&] {
                return bench::Seconds([&] {
                    auto tree = model::ModuleContentParser::ParseJson(text, "bench");
                    auto read = model::ModuleContentParser::ReadGames(tree, mapping);
                    benchmark::DoNotOptimize(read);
                });
            },
            [&] { return PlainParse(text); }, true);

        // The whole road: the answer carries the content, the archive's content file replaces it.
        world.ServeContent(nlohmann::json::parse(text));
        std::filesystem::create_directories(world.ModelFolder() / "Assets");
        std::ofstream(world.ModelFolder() / "Assets" /
                      (std::string(bench::ModuleWorld::kModuleContentId) + ".json"))
            << text;
        bench::Paired(
            "the app's whole parse road, " + shape + " vs plain parse", pairs,
            [&] {
                module->DownloadContentDone = true;
                world.model->DownloadOrLoadModuleV2(module); // only makes it current
                world.Fresh();
                double seconds = bench::Seconds([&] {
                    world.model->ParseCombinedModuleAssets(bench::ModuleWorld::kModule);
                    if (!world.WaitDone(120))
                        std::fprintf(stderr, "the module did not load\n");
                });
                // The cache save that follows runs on a worker; it ends before the reference runs.
                world.loop.RunUntil([] { return platform::BackgroundTasks::Current().running() == 0; }, 120);
                return seconds;
            },
            [&] { return PlainParse(text); }, true);
    }
    return 0;
}
