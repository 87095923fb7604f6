#pragma once

#include "model/records/ModelBase.h"

#include <string>

// One note of the trainee across all missions: what a task produced.
struct NoteItemModel : ModelBase {
    std::string TaskId;
    std::string Url;
    std::string Tag;
    std::string Name;
    std::string MissionName;

    VOXLA_RECORD(NoteItemModel, VOXLA_BASE(ModelBase), VOXLA_FIELD(TaskId), VOXLA_FIELD(Url),
                 VOXLA_FIELD(Tag), VOXLA_FIELD(Name), VOXLA_FIELD(MissionName))
};
