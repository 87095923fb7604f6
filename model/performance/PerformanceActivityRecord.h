#pragma once

#include "platform/json/Record.h"

#include <cstdint>

// How long the application was open, recorded when it goes to the background or at logout.
struct PerformanceActivityRecord {
    PerformanceActivityRecord() = default;
    PerformanceActivityRecord(int64_t datePlayed, int64_t timePlayed) : DatePlayed(datePlayed), TimePlayed(timePlayed) {}

    // UTC ticks of the moment the record was made.
    int64_t DatePlayed{0};
    // Whole seconds open since the time measurement last restarted.
    int64_t TimePlayed{0};

    bool operator==(const PerformanceActivityRecord&) const = default;

    VOXLA_RECORD(PerformanceActivityRecord, VOXLA_FIELD(DatePlayed), VOXLA_FIELD(TimePlayed))
};
