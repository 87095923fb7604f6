/*
 * Carries one badge unlock record between JSON and memory; numbers start at zero and texts start
 * empty.
 */
#pragma once

#include "platform/json/Record.h"

#include <cstdint>
#include <string>

// One unlock record of the trainee: a badge that has moved.
struct BadgesUnlockedData {
    std::string CreatedAt;
    // May be empty.
    std::string UpdatedAt;
    int32_t BadgeId{0};
    std::string UserId;
    int64_t ZarvoModuleId{0};
    int32_t BadgeView{0};
    int32_t BadgeStatus{0};
    int64_t GameId{0};
    int32_t UnlockTier{0};

    // BadgeId, ZarvoModuleId and GameId pass through FromText while the other numbers use the
    // plain mapping, so the modifier has to stay with these fields.
    VOXLA_RECORD(BadgesUnlockedData, VOXLA_FIELD(CreatedAt), VOXLA_FIELD(UpdatedAt),
                 VOXLA_FIELD_F(BadgeId, platform::json::FromText),
                 VOXLA_FIELD(UserId), VOXLA_FIELD_F(ZarvoModuleId, platform::json::FromText),
                 VOXLA_FIELD(BadgeView), VOXLA_FIELD(BadgeStatus),
                 VOXLA_FIELD_F(GameId, platform::json::FromText), VOXLA_FIELD(UnlockTier))
};
