#pragma once

#include "model/ScenarioBadgeData.h"
#include "platform/Status.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The scenario score tiers, set in the editor: entries in ascending percentScore, one per tier in
// tier order, the first threshold at or below the lowest score.
class ScenarioBadgesAsset {
public:
    using BadgeTierType = ::BadgeTierType;

    static constexpr std::string_view AssetFileName = "ScenarioBadgesAsset.json";

    std::vector<ScenarioBadgeData> scenarioBadges;

    // The first entry of the tier, or none.
    const ScenarioBadgeData* GetBadgeData(BadgeTierType type) const;
    // The pass mark: the failure tier.
    const ScenarioBadgeData* GetBadgeWithCaseFail() const { return GetBadgeData(BadgeTierType::Failure); }
    // The tier of a scenario's best result, for the game card and the banner.
    const ScenarioBadgeData* GetBadgeData(int32_t percentScore, bool isPlayed) const;
    // The tier of a result just reached; never the never-played tier.
    const ScenarioBadgeData* GetBadgeDataForResultScreen(int32_t percentScore) const;

    // Reads an asset file: {"scenarioBadges": [{"badgeTier": 0, "percentScore": 0, ...}]}.
    static platform::Status ReadAsset(std::string_view path, ScenarioBadgesAsset& out);

    VOXLA_RECORD(ScenarioBadgesAsset, VOXLA_FIELD(scenarioBadges))
};
