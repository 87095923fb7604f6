#pragma once

#include "model/performance/DayOfWeekActivity.h"

#include <cstdint>
#include <vector>

// The activity upload's answer: the week's activity and the streaks.
struct PerformanceActivity {
    std::vector<DayOfWeekActivity> WeekActivities;
    int32_t CurrentStreak{0};
    int32_t BestStreak{0};
    int32_t CurrentPlayed{0};
    int32_t BestPlayed{0};

    VOXLA_RECORD(PerformanceActivity, VOXLA_FIELD(WeekActivities), VOXLA_FIELD(CurrentStreak),
                 VOXLA_FIELD(BestStreak), VOXLA_FIELD(CurrentPlayed), VOXLA_FIELD(BestPlayed))
};
