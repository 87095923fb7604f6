/*
 * Carries the model's state to and from its cache file in one piece: SaveData fills it and
 * LoadFromCache and the constructor read it.
 */
#pragma once

#include "model/performance/PerformanceActivity.h"
#include "model/performance/PerformanceActivityRecord.h"
#include "model/performance/PerformanceDataV3.h"

#include <memory>
#include <string>
#include <vector>

// The performance model as its cache file keeps it.
struct PerformanceCache {
    std::string PerformanceDirPath;
    std::string PerformanceFilePath;
    std::shared_ptr<PerformanceDataV3> PerformanceData;
    std::shared_ptr<PerformanceActivity> Activity;
    // Filled only while no queue file is known; after that SaveData leaves it empty.
    std::vector<PerformanceActivityRecord> ActivityRecords;

    VOXLA_RECORD(PerformanceCache, VOXLA_FIELD(PerformanceDirPath), VOXLA_FIELD(PerformanceFilePath),
                 VOXLA_FIELD(PerformanceData), VOXLA_FIELD(Activity), VOXLA_FIELD(ActivityRecords))
};
