/*
 * Holds the answer of the statistics request, which replaces the earlier object as a whole once it
 * has parsed.
 */
#pragma once

#include "model/performance/PerformanceOverallV3.h"

#include <cstdint>
#include <memory>

// The trainee's statistics as the backend computes them.
struct PerformanceDataV3 {
    int32_t Rank{0};
    double TopPercentage{0};
    int32_t TotalUser{0};
    float OverallCompletion{0};
    float OverallMissionCompletion{0};
    float GroupAvgCompletion{0};
    float GroupAvgMissionCompletion{0};
    // False makes the play-today reminder true even when the overall score is above zero.
    bool IsPlayedRoleplayGameToDay{false};
    // Can be null, so SubscribePerformanceAlert checks it first.
    std::shared_ptr<PerformanceOverallV3> Overall;

    VOXLA_RECORD(PerformanceDataV3, VOXLA_FIELD(Rank), VOXLA_FIELD(TopPercentage), VOXLA_FIELD(TotalUser),
                 VOXLA_FIELD(OverallCompletion), VOXLA_FIELD(OverallMissionCompletion),
                 VOXLA_FIELD(GroupAvgCompletion), VOXLA_FIELD(GroupAvgMissionCompletion),
                 VOXLA_FIELD(IsPlayedRoleplayGameToDay), VOXLA_FIELD(Overall))
};
