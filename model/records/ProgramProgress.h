#pragma once

#include "model/records/ModuleProgress.h"

#include <cstdint>
#include <vector>

// The trainee's progress in one programme.
struct ProgramProgress {
    int64_t Id{0};
    std::vector<ModuleProgress> ModulesInProgress;

    VOXLA_RECORD(ProgramProgress, VOXLA_FIELD(Id), VOXLA_FIELD(ModulesInProgress))
};
