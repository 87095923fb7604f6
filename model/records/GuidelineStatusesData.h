/*
 * Carries one user's viewed flag for one guideline of a module as a record.
 */
#pragma once

#include "platform/json/Record.h"

#include <cstdint>
#include <string>

// The backend's view state of one guideline.
struct GuidelineStatusesData {
    std::string extUserId;
    int32_t moduleId{0};
    std::string guideLineExternalId;
    bool isView{false};

    // moduleId has the FromText flag because the backend sometimes sends ids as decimal text.
    VOXLA_RECORD(GuidelineStatusesData, VOXLA_FIELD(extUserId),
                 VOXLA_FIELD_F(moduleId, platform::json::FromText), VOXLA_FIELD(guideLineExternalId),
                 VOXLA_FIELD(isView))
};
