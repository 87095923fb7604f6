/*
 * Carries an id, a name and a list of scores as one plain value.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One series of the training-summary chart.
struct ChartGameData {
    int32_t ID{0};
    std::string Name;
    std::vector<int32_t> Scores;

    ChartGameData() = default;
    // Taken by value, so a caller can move both in.
    ChartGameData(int32_t id, std::string name, std::vector<int32_t> scores)
        : ID{id}, Name{std::move(name)}, Scores{std::move(scores)}
    {}
};
