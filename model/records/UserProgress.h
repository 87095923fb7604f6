#pragma once

#include "model/records/MissionItemModel.h"
#include "model/records/ProgramProgress.h"
#include "model/records/TaskItemModel.h"

#include <memory>
#include <vector>

// The root of the progress answer. An absent list reads as an empty one.
struct UserProgress {
    std::vector<ProgramProgress> ProgramsInProgress;
    std::vector<std::shared_ptr<MissionItemModel>> MissionsProgress;
    std::shared_ptr<TaskItemModel> Task0Progress;

    VOXLA_RECORD(UserProgress, VOXLA_FIELD(ProgramsInProgress), VOXLA_FIELD(MissionsProgress),
                 VOXLA_FIELD(Task0Progress))
};
