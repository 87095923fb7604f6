/*
 * Groups skill scores under one category, as the middle level between the overall score and the
 * single skills, with the record macro naming the fields that are serialized.
 */
#pragma once

#include "model/performance/PerformanceSkillV3.h"

#include <cstdint>
#include <string>
#include <vector>

// One category of the overall score, with its skills.
struct PerformanceCategoryV3 {
    std::string Name;
    int64_t Score{0};
    int64_t MaxPossibleScore{0};
    float Proficiency{0};
    std::vector<PerformanceSkillV3> PerformanceItems;

    VOXLA_RECORD(PerformanceCategoryV3, VOXLA_FIELD(Name), VOXLA_FIELD(Score), VOXLA_FIELD(MaxPossibleScore),
                 VOXLA_FIELD(Proficiency), VOXLA_FIELD(PerformanceItems))
};
