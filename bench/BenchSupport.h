#pragma once

// What the side-by-side benchmarks share: paired timing of ours against a reference, medians and
// ratios, peak memory, and content of realistic shapes.

#include "tests/model/DownloaderSupport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace bench {

constexpr size_t MiB = 1048576;

inline double Seconds(const std::function<void()>& run)
{
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The one-minute load average, printed beside each figure: the machine may be shared.
inline double LoadAverage()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// Runs ours and the reference in turn, `pairs` times, and prints both medians and the ratio of
// the medians of the pairs' ratios. `higherIsBetter`: the ratio is reference time / our time
// (throughput or speed); otherwise our time / reference time.
inline double Paired(const std::string& what, int pairs, const std::function<double()>& ours,
                     const std::function<double()>& reference, bool higherIsBetter)
{
    std::vector<double> a, b, ratios;
    for (int i = 0; i < pairs; ++i) {
        double x = ours();
        double y = reference();
        a.push_back(x);
        b.push_back(y);
        ratios.push_back(higherIsBetter ? y / x : x / y);
    }
    double ratio = Median(ratios);
    std::printf("%-58s ours %9.1f ms   reference %9.1f ms   %s %.2fx   load %.1f\n", what.c_str(),
                Median(a) * 1000, Median(b) * 1000, higherIsBetter ? "speed" : "time", ratio, LoadAverage());
    std::fflush(stdout);
    return ratio;
}

// Ends this thread's part of the frees just made: the allocator keeps freed small blocks unmerged
// and merges them all at the next large allocation, which would charge the frees of one side's
// tree to whatever the next timing allocates on this thread. Keeps the pages (no trim), so the
// next timing finds the heap as warm as before.
inline void SettleFrees()
{
    void* large = std::malloc(64 * 1024);
    benchmark::DoNotOptimize(large);
    std::free(large);
}

// Peak resident memory since the last reset, in MiB (Linux: VmHWM, reset through clear_refs).
// Also hands the heap's free pages back first: otherwise what a measured step allocates may come
// from pages freed earlier and still resident, and its peak would not show.
inline void ResetPeakMemory()
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}
inline double PeakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}
inline double CurrentMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Bytes that do not compress, as published media are.
using model_test::Noise;

inline bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Seconds from the start of the program `args[0]` (searched on PATH, no shell between) to its
// exit, or a negative value when it failed. Its output and its log go nowhere.
inline double ProcessSeconds(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    const bool ok =
        started && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return ok ? seconds : -1;
}

// One multiple-choice game of the module content, with `questions` questions.
inline nlohmann::json Game(int index, int questions)
{
    std::string id = "g" + std::to_string(index);
    nlohmann::json qna = nlohmann::json::array();
    for (int q = 0; q < questions; ++q) {
        std::string qid = id + "-q" + std::to_string(q);
        qna.push_back(
            {{"contentfulId", qid},
             {"Question", "What do you say when the customer asks about question " + std::to_string(q) + "?"},
             {"CorrectResponse",
              {{"contentfulId", qid + "-r"}, {"Answer", "A good answer"}, {"Feedback", "Well done."}}},
             {"Responses", {"A wrong answer", "Another wrong answer", "Silence"}},
             {"Context", "The customer has just said hello."}});
    }
    return {{"contentfulId", id},
            {"databaseId", std::to_string(100000 + index)},
            {"trainingSessionId", 100 + index / 8},
            {"sortOrder", index % 8},
            {"trainingSessionSortOrder", index / 8},
            {"gameTemplateType", "MultipleChoiceText"},
            {"name", "Game " + id},
            {"instructions", "Read each question and choose."},
            {"objective", {"Practise game " + id}},
            {"howToPlay", {"Read the question at the top.", "Tap the answer you think is right."}},
            {"shortDescription", "Game " + id},
            {"questionsAnswers", qna},
            {"skill",
             {{"databaseId", 700 + index % 10},
              {"contentfulId", "sk-" + id},
              {"category", "Discovery"},
              {"backgroundColor", "#64B5F6"},
              {"iconVisitedColor", "#E3F2FD"}}}};
}

// A module content ({"value": {"moduleInfo", "games"}}) of about `bytes` bytes, of multiple-choice
// games of `questions` questions each.
inline nlohmann::json ModuleContent(const std::string& moduleId, size_t bytes, int questions)
{
    nlohmann::json games = nlohmann::json::array();
    const size_t perGame = Game(0, questions).dump().size();
    const int count = static_cast<int>(std::max<size_t>(1, bytes / perGame));
    for (int i = 0; i < count; ++i)
        games.push_back(Game(i, questions));
    return {{"value", {{"moduleInfo", {{"extModuleId", moduleId}}}, {"games", games}}}};
}

// A module content of about `bytes` bytes made of the games of `sample` (a training-data answer
// file of the sample world, one game of every kind), again and again under new ids and sessions,
// each round with media of its own.
inline nlohmann::json SampleShapedContent(const std::string& moduleId, size_t bytes,
                                          const std::string& sample)
{
    nlohmann::json answer;
    std::ifstream(sample) >> answer;
    const nlohmann::json& kinds = answer["elx"]["value"]["games"];
    size_t perRound = kinds.dump().size();
    const size_t rounds = std::max<size_t>(1, bytes / std::max<size_t>(1, perRound));
    nlohmann::json games = nlohmann::json::array();
    int index = 0;
    for (size_t round = 0; round < rounds; ++round)
        for (const auto& kind : kinds) {
            const std::string suffix = "-" + std::to_string(round);
            std::string text = kind.dump();
            for (size_t at = 0; (at = text.find("{media}/", at)) != std::string::npos;)
                text.replace(at, 8, "//media.test/r" + std::to_string(round) + "/");
            nlohmann::json game = nlohmann::json::parse(text);
            game["contentfulId"] = game.value("contentfulId", std::string{"g"}) + suffix;
            game["databaseId"] = std::to_string(100000 + index);
            game["trainingSessionId"] = 100 + index / 8;
            game["sortOrder"] = index % 8;
            game["trainingSessionSortOrder"] = index / 8;
            games.push_back(std::move(game));
            ++index;
        }
    return {{"value", {{"moduleInfo", {{"extModuleId", moduleId}}}, {"games", games}}}};
}

} // namespace bench
