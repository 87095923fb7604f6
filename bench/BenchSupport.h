#pragma once

// What the side-by-side benchmarks share: paired timing of ours against a reference, medians and
// ratios, peak memory, and content of realistic shapes.

#include "tests/model/DownloaderSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
    std::printf("%-58s ours %9.1f ms   reference %9.1f ms   %s %.2fx\n", what.c_str(), Median(a) * 1000,
                Median(b) * 1000, higherIsBetter ? "speed" : "time", ratio);
    std::fflush(stdout);
    return ratio;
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

// A module content ({"value": {"moduleInfo", "games"}}) of about `bytes` bytes: many small
// games (one question each) or few big ones (hundreds of questions each).
inline nlohmann::json ModuleContent(const std::string& moduleId, size_t bytes, bool fewBigGames)
{
    nlohmann::json games = nlohmann::json::array();
    const int questions = fewBigGames ? 800 : 1;
    const size_t perGame = Game(0, questions).dump().size();
    const int count = static_cast<int>(std::max<size_t>(1, bytes / perGame));
    for (int i = 0; i < count; ++i)
        games.push_back(Game(i, questions));
    return {{"value", {{"moduleInfo", {{"extModuleId", moduleId}}}, {"games", games}}}};
}

} // namespace bench
