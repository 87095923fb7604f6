#pragma once

#include "model/records/ModuleGuidelineData.h"
#include "model/records/ProgramData.h"
#include "model/records/TaskItemModel.h"
#include "model/records/UserProfile.h"
#include "model/records/UserSetting.h"
#include "platform/json/Record.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the core model keeps in its cache file. The upload queues live in their own file, written
// at every change, so they are not repeated here. The setting and the current programme are
// written but a load does not take them back.
struct CoreGameCache {
    std::vector<std::shared_ptr<ModuleGuidelineData>> ModuleGuidelines;
    int32_t CurrentGuidelinesVersion{0};
    ::UserProfile UserProfile;
    ::UserSetting UserSetting;
    std::vector<std::shared_ptr<ProgramData>> TrainingPrograms;
    std::shared_ptr<TaskItemModel> Task0;
    int32_t CurrentTrainingProgramId{0};
    int32_t CurrentModuleId{-1};
    int32_t CurrentTrainingSessionId{0};

    VOXLA_RECORD(CoreGameCache, VOXLA_FIELD(ModuleGuidelines), VOXLA_FIELD(CurrentGuidelinesVersion),
                 VOXLA_FIELD(UserProfile), VOXLA_FIELD(UserSetting), VOXLA_FIELD(TrainingPrograms),
                 VOXLA_FIELD(Task0), VOXLA_FIELD(CurrentTrainingProgramId), VOXLA_FIELD(CurrentModuleId),
                 VOXLA_FIELD(CurrentTrainingSessionId))
};
