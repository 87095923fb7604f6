#pragma once

#include "platform/json/Record.h"

#include <cstdint>

enum class ActivityStatus : int32_t { None = 0, Played = 1, Ignored = 2 };

// One day of the current week's activity summary.
struct DayOfWeekActivity {
    // Sunday 0 to Saturday 6.
    int32_t Day{0};
    int32_t Status{0};

    int32_t GetDayOfWeek() const { return Day; }
    ActivityStatus GetActivityStatus() const { return static_cast<ActivityStatus>(Status); }

    VOXLA_RECORD(DayOfWeekActivity, VOXLA_FIELD(Day), VOXLA_FIELD(Status))
};
