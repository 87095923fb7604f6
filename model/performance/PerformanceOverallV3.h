#pragma once

#include "model/performance/PerformanceCategoryV3.h"

#include <cstdint>
#include <vector>

// The trainee's overall score; also the whole answer of the overall-score request.
struct PerformanceOverallV3 {
    int32_t OverallScore{0};
    int64_t MaxPossibleAttemptedScore{0};
    int32_t MaxPossibleScore{0};
    // The game whose replay would raise the score most.
    int64_t LowestScoreGameId{0};
    // The game suggested for today; 0 when none.
    int64_t GamePlayTodayId{0};
    std::vector<PerformanceCategoryV3> PerformanceCategories;

    VOXLA_RECORD(PerformanceOverallV3, VOXLA_FIELD(OverallScore), VOXLA_FIELD(MaxPossibleAttemptedScore),
                 VOXLA_FIELD(MaxPossibleScore), VOXLA_FIELD_F(LowestScoreGameId, platform::json::FromText),
                 VOXLA_FIELD_F(GamePlayTodayId, platform::json::FromText), VOXLA_FIELD(PerformanceCategories))
};
