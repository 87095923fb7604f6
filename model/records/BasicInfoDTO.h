#pragma once

#include "model/records/ProgramData.h"
#include "model/records/TaskItemModel.h"
#include "model/records/UserProfile.h"
#include "platform/json/Record.h"

#include <memory>
#include <vector>

// The basic-information answer: the trainee with the company, the programmes and the
// introductory task.
struct BasicInfoDTO {
    ::UserProfile UserProfile;
    std::vector<std::shared_ptr<ProgramData>> TrainingPrograms;
    std::shared_ptr<TaskItemModel> Task0;

    VOXLA_RECORD(BasicInfoDTO, VOXLA_FIELD(UserProfile), VOXLA_FIELD(TrainingPrograms), VOXLA_FIELD(Task0))
};
