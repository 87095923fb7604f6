#pragma once

#include "model/ChartGameData.h"

#include <cstdint>
#include <vector>

// The training-summary chart's data: a fixed sample, not the trainee's results.
struct SumaryModel {
    int32_t TotalScore{0};
    std::vector<ChartGameData> GameCharts;

    void GetData() { SetData(); }
    void SetData()
    {
        GameCharts = {
            ChartGameData{0, "Match Use Cases", {7000, 8200, 7790}},
            ChartGameData{1, "Identify Needs", {5000, 5800, 5300, 6000, 6700}},
            ChartGameData{2, "Custormer Challenge", {5590}},
        };
        TotalScore = 10000;
    }
};
