#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string>

// What the badge notice shows of a newly awarded badge record.
struct AwardedBadge {
    std::string Id;
    std::string Name;
    // May hold "%s", replaced by the tier text.
    std::string Description;
    bool HasTier{false};
    int CurrentTier{0};
    int MaxPossibleTier{0};
    // "-1" marks a tier the badge does not have.
    std::string Tier1;
    std::string Tier2;
    std::string Tier3;
    std::shared_ptr<engine::Sprite> Icon;
};
