// Module content parsing: our parse and bind of the games against a plain nlohmann-json parse of
// the same bytes, for a module of many small games and one of few big games (about 20 MB each);
// then the app's whole parse road for such a module, from the training-data answer in hand (the
// content in "elx", the archive's content file beside it: parse, bind, sessions, the cache
// snapshot; its encoding and write run on a worker after the module is done), and the same with
// the answer's request to the local server, against the plain parse of the content file alone;
// and the longest frame of the main loop over those runs of the road.
// Usage: bench_ParseBench [pairs] [MB]   (default 7 pairs, 20 MB)
#include "BenchSupport.h"
#include "ModuleWorld.h"
#include "model/ModuleContentParser.h"
#include "platform/BackgroundTasks.h"

#include <algorithm>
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
        const std::string answer = world.TrainingAnswer(nlohmann::json::parse(text)).dump();
        world.ServeContent(nlohmann::json::parse(text));
        std::filesystem::create_directories(world.ModelFolder() / "Assets");
        std::ofstream(world.ModelFolder() / "Assets" /
                      (std::string(bench::ModuleWorld::kModuleContentId) + ".json"))
            << text;
        // The longest frame of the main loop while the module parses, over every run of the road.
        std::vector<double> longest;
        // From the answer in hand to the module done, or from the request when `request`.
        auto road = [&](bool request) {
            module->DownloadContentDone = true;
            world.model->DownloadOrLoadModuleV2(module); // only makes it current
            world.Fresh();
            bench::FrameWatch watch{world.driver.engine()};
            double seconds = bench::Seconds([&] {
                watch.Restart();
                if (request)
                    world.model->ParseCombinedModuleAssets(bench::ModuleWorld::kModule);
                else
                    world.model->ParseTrainingData(bench::ModuleWorld::kModule, answer);
                if (!world.WaitDone(120))
                    std::fprintf(stderr, "the module did not load\n");
            });
            // What follows on workers (the cache save, freeing the parse) ends before the
            // reference runs.
            world.loop.RunUntil([] { return platform::BackgroundTasks::Current().running() == 0; }, 120);
            longest.push_back(watch.longest);
            return seconds;
        };
        bench::Paired(
            "the app's whole parse road, " + shape + " vs plain parse", pairs, [&] { return road(false); },
            [&] { return PlainParse(text); }, true);
        bench::Paired(
            "the same with its request to the local server", pairs, [&] { return road(true); },
            [&] { return PlainParse(text); }, true);
        std::printf("%-58s %.1f ms (median of %zu runs, worst %.1f ms; the goal is at most 50 ms)\n",
                    ("longest frame while it parses, " + shape).c_str(), bench::Median(longest) * 1000,
                    longest.size(), *std::max_element(longest.begin(), longest.end()) * 1000);
    }
    return 0;
}
