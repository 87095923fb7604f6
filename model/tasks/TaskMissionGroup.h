#pragma once

#include "model/records/TaskItemModel.h"

#include <memory>
#include <string>
#include <vector>

// The tasks of one mission, in source order. The grouping is kept as a list of groups so that
// the missions stay in order of first appearance, in memory and in the cache.
struct TaskMissionGroup {
    std::string MissionName;
    std::vector<std::shared_ptr<TaskItemModel>> Tasks;

    VOXLA_RECORD(TaskMissionGroup, VOXLA_FIELD(MissionName), VOXLA_FIELD(Tasks))
};
