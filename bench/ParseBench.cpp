// Module content parsing, on four content shapes (many small games of one question, games of 40
// questions, few big games of 800, and the sample world's games of every kind again and again)
// at several sizes (default 5 and 80 MB): our parse and bind of the games against a plain
// nlohmann-json parse of the same bytes; then the app's whole parse road, from the training-data
// answer in hand (the content in "elx", the archive's content file beside it: parse, bind,
// sessions, the cache snapshot; its encoding and write run on a worker after the module is done),
// and the same with the answer's request to the local server (only for an answer within what the
// app takes as a text answer), against the plain parse of the content file alone; and the longest
// frame of the main loop over those runs of the road.
// Every timing leaves the frees out: the reference's parse tree, and our trees and games, are
// freed after the clock stops (ours on a worker, as the app does, finished before the next run),
// and the allocator's deferred merging of the freed blocks is done before the next timing, on
// either side. The log keeps what the release app's keeps.
// Usage: bench_ParseBench [pairs] [MB ...]   (default 7 pairs, 5 and 80 MB)
#include "BenchSupport.h"
#include "ModuleWorld.h"
#include "devserver/ContentWorld.h"
#include "engine/Debug.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/ModuleContentParser.h"
#include "platform/BackgroundTasks.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <optional>

namespace {

double PlainParse(const std::string& text)
{
    std::optional<nlohmann::json> tree;
    double seconds = bench::Seconds([&] {
        tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(*tree);
    });
    tree.reset();
    bench::SettleFrees();
    return seconds;
}

struct Shape {
    std::string name;
    std::function<nlohmann::json(size_t bytes)> make;
};

} // namespace

int main(int argc, char** argv)
{
    int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<size_t> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(static_cast<size_t>(std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {5, 80};

    const std::string moduleId = bench::ModuleWorld::kModuleContentId;
    const std::string sample = devserver::ContentWorld::DefaultFolder() + "/pilot/training/11.json";
    const std::vector<Shape> shapes{
        {"small games", [&](size_t bytes) { return bench::ModuleContent(moduleId, bytes, 1); }},
        {"40-question games", [&](size_t bytes) { return bench::ModuleContent(moduleId, bytes, 40); }},
        {"big games", [&](size_t bytes) { return bench::ModuleContent(moduleId, bytes, 800); }},
        {"every kind", [&](size_t bytes) { return bench::SampleShapedContent(moduleId, bytes, sample); }}};

    bench::ModuleWorld world;
    // The log keeps what the release app's keeps (its errors): a benchmark that printed every
    // missing medium would time its console. Set after the world, whose test driver keeps all.
    engine::Logger::Instance().SetFilter(engine::Debug::BuildFilter());
    auto module = world.model->FindModuleById(bench::ModuleWorld::kModule);
    for (const auto& shapeKind : shapes)
        for (size_t megabytes : sizes) {
            auto content = shapeKind.make(megabytes * 1000000);
            const std::string text = content.dump();
            const size_t games = content["value"]["games"].size();
            auto mapping = model::ModuleContentParser::MappingInfo(*module, content);
            content = nullptr;
            std::string shape = shapeKind.name + ", " + std::to_string(games) + " games, " +
                                std::to_string(text.size() / 1000000) + " MB";

            bench::Paired(
                "parse + bind, " + shape, pairs,
                [&] {
                    std::optional<nlohmann::json> tree;
                    std::vector<std::shared_ptr<GameData>> read;
                    double seconds = bench::Seconds([&] {
                        tree = model::ModuleContentParser::ParseJson(text, "bench");
                        read = model::ModuleContentParser::ReadGames(*tree, mapping);
                        benchmark::DoNotOptimize(read);
                    });
                    read.clear();
                    tree.reset();
                    bench::SettleFrees();
                    return seconds;
                },
                [&] { return PlainParse(text); }, true);

            // The whole road: the answer carries the content, the archive's content file replaces it.
            const std::string answer = world.TrainingAnswer(nlohmann::json::parse(text)).dump();
            world.ServeContent(nlohmann::json::parse(text));
            std::filesystem::create_directories(world.ModelFolder() / "Assets");
            std::ofstream(world.ModelFolder() / "Assets" / (moduleId + ".json")) << text;
            // The longest frame of the main loop while the module parses, over every run of the road.
            std::vector<double> longest;
            // From the answer in hand to the module done, or from the request when `request`.
            auto road = [&](bool request) {
                module->DownloadContentDone = true;
                world.model->DownloadOrLoadModuleV2(module); // only makes it current
                world.Fresh();
                // The answer in hand is the app's to keep: its copy for this run is made outside
                // the timing and the frames, as the reference's text is not copied either.
                std::string inHand = request ? std::string{} : answer;
                bench::FrameWatch watch{world.driver.engine()};
                double seconds = bench::Seconds([&] {
                    watch.Restart();
                    if (request)
                        world.model->ParseCombinedModuleAssets(bench::ModuleWorld::kModule);
                    else
                        world.model->ParseTrainingData(bench::ModuleWorld::kModule, std::move(inHand));
                    if (!world.WaitDone(120))
                        std::fprintf(stderr, "the module did not load\n");
                });
                // What follows on workers (the cache save, freeing the parse) ends before the
                // reference runs.
                world.loop.RunUntil([] { return platform::BackgroundTasks::Current().running() == 0; }, 120);
                bench::SettleFrees();
                longest.push_back(watch.longest);
                return seconds;
            };
            bench::Paired(
                "whole parse road, " + shape, pairs, [&] { return road(false); },
                [&] { return PlainParse(text); }, true);
            // The app refuses a text answer over its cap before any parse: timing that would time
            // a failure.
            if (answer.size() > WebRequestHelper::kMaxTextAnswerBytes)
                std::printf(
                    "%-58s not timed: the answer (%zu MB) is over the %zu MiB a text answer may hold\n",
                    ("the same with its request, " + shape).c_str(), answer.size() / 1000000,
                    WebRequestHelper::kMaxTextAnswerBytes >> 20);
            else
                bench::Paired(
                    "the same with its request, " + shape, pairs, [&] { return road(true); },
                    [&] { return PlainParse(text); }, true);
            std::printf("%-58s %.1f ms (median of %zu runs, worst %.1f ms; the goal is at most 50 ms)\n",
                        ("longest frame while it parses, " + shape).c_str(), bench::Median(longest) * 1000,
                        longest.size(), *std::max_element(longest.begin(), longest.end()) * 1000);
        }
    return 0;
}
