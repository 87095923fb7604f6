#pragma once

#include "model/performance/PerformanceActivityRecord.h"
#include "platform/json/Record.h"

#include <vector>

// A trainee's play activity not yet taken by the backend, as its queue file keeps it.
struct PlayActivityQueue {
    std::vector<PerformanceActivityRecord> Records;

    VOXLA_RECORD(PlayActivityQueue, VOXLA_FIELD(Records))
};
