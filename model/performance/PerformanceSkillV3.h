/*
 * Holds the innermost level of the statistics: one named score with its possible maximum and
 * proficiency, listed under its category.
 */
#pragma once

#include "platform/json/Record.h"

#include <cstdint>
#include <string>

// One skill's score within a performance category.
struct PerformanceSkillV3 {
    std::string Name;
    int64_t Score{0};
    int64_t MaxPossibleScore{0};
    float Proficiency{0};

    VOXLA_RECORD(PerformanceSkillV3, VOXLA_FIELD(Name), VOXLA_FIELD(Score), VOXLA_FIELD(MaxPossibleScore),
                 VOXLA_FIELD(Proficiency))
};
