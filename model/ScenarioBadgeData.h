#pragma once

#include "engine/ColorUtility.h"
#include "engine/Vector2.h"
#include "platform/json/Record.h"

#include <cstdint>
#include <string>
#include <vector>

enum class BadgeTierType : int32_t { NeverPlayed = 0, Failure = 1, Silver = 2, Gold = 3 };

// One score tier of the scenario badges, as the asset file gives it. The colour is written in
// HTML notation, the icon size as [width, height].
struct ScenarioBadgeData {
    BadgeTierType badgeTier{BadgeTierType::NeverPlayed};
    engine::Color badgeColor{};
    // The award icon's resource name.
    std::string bagdeAwardIcon;
    // The highest completion percentage that still falls into this tier.
    int32_t percentScore{0};
    int32_t resultPrecentScoreSize{0};
    engine::Vector2 badgeAwardIconSize{};

    std::string BadgeColorText() const;
    void SetBadgeColorText(std::string text);
    std::vector<float> IconSizeValues() const { return {badgeAwardIconSize.x, badgeAwardIconSize.y}; }
    void SetIconSizeValues(std::vector<float> size);

    VOXLA_RECORD(ScenarioBadgeData, VOXLA_FIELD(badgeTier),
                 VOXLA_PROPERTY("badgeColor", BadgeColorText, SetBadgeColorText, 0),
                 VOXLA_FIELD(bagdeAwardIcon), VOXLA_FIELD(percentScore), VOXLA_FIELD(resultPrecentScoreSize),
                 VOXLA_PROPERTY("badgeAwardIconSize", IconSizeValues, SetIconSizeValues, 0))
};
