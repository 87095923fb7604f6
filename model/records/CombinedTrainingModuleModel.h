#pragma once

#include "model/records/ModelBase.h"
#include "model/records/TrainingModuleData.h"

#include <memory>

class TasksModel;

// A module's content together with its tasks, as the combined content variant pairs them.
// The tasks model is held by handle only: it is a live model with its own cache and downloads,
// so it is not part of this record's JSON or cache declaration.
struct CombinedTrainingModuleModel : ModelBase {
    std::shared_ptr<TrainingModuleData> Elx;
    std::shared_ptr<TasksModel> Alx;

    VOXLA_RECORD(CombinedTrainingModuleModel, VOXLA_BASE(ModelBase), VOXLA_FIELD(Elx))
};
