// The knowledge base's search over 1,000 generated rows with a 128-character keyword: an ordinary
// one, and one full of characters that mean something in a pattern, which the search matches
// literally, so neither can make a search slow.
#include "progress/knowledge/KnowledgeSearch.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string name;
    std::vector<std::string> tags;
};

std::vector<Row> Rows()
{
    static const char* const words[] = {"negotiation", "pricing", "closing", "objection", "discount",
                                        "coaching",    "value",   "opening", "follow-up", "aaaaaaaa"};
    std::vector<Row> rows;
    for (int i = 0; i < 1000; ++i) {
        Row row;
        for (int w = 0; w < 6; ++w)
            row.name += std::string(w ? " " : "") + words[(i * 7 + w * 3) % 10];
        row.name += " " + std::to_string(i);
        row.tags = {words[i % 10], words[(i + 3) % 10], "tag" + std::to_string(i)};
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Keyword(const std::string& word)
{
    std::string keyword;
    while (keyword.size() < KnowledgeSearch::kMaxKeywordBytes)
        keyword += (keyword.empty() ? "" : " ") + word;
    return keyword.substr(0, KnowledgeSearch::kMaxKeywordBytes);
}

void Search(benchmark::State& state, const std::string& keyword)
{
    const auto rows = Rows();
    for (auto _ : state) {
        KnowledgeSearch search(keyword);
        int matches = 0;
        for (const Row& row : rows)
            matches += search.IsMatch(row.name, row.tags);
        benchmark::DoNotOptimize(matches);
    }
}

void OrdinaryKeyword(benchmark::State& state)
{
    Search(state, Keyword("negotiation pricing"));
}

void PatternCharacters(benchmark::State& state)
{
    Search(state, Keyword("((a+)+)+ .* [a-z]{1,99}"));
}

} // namespace

BENCHMARK(OrdinaryKeyword)->Unit(benchmark::kMicrosecond);
BENCHMARK(PatternCharacters)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
