#pragma once

#include "model/badges/BadgeEnums.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/ModelBase.h"
#include "platform/culture/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One badge of the company's catalogue, with the trainee's state merged in from the unlock records.
struct BadgeData : ModelBase {
    BadgeData() = default;
    BadgeData(std::string name, std::string description, std::optional<platform::DateTime> awardTime,
              bool unlock);

    std::string BadgeContentfulId;
    int32_t sortOrder{0};
    // 0: a cross-module badge.
    int64_t ZarvoModuleId{0};
    std::string Name;
    // "%s" stands for a tier text.
    std::string Description;
    std::string ImageUrl;
    std::shared_ptr<ContentfulAsset> _image;
    // Lower-case name of a BadgeCategory.
    std::string Category;
    int32_t BadgeView{0};
    int32_t BadgeStatus{static_cast<int32_t>(BadgeUnlockStatus::LOCK)};
    std::optional<platform::DateTime> AwardTime;
    // An unlock record was found by the last merge of this run.
    bool Unlock{false};
    int32_t CurrentTier{0};
    bool statusHasChanged{false};
    bool IsNotified{false};
    int64_t GameId{0};
    // "-1" stands for all.
    std::string Tier1;
    std::string Tier2;
    std::string Tier3;
    int32_t MaxPossibleTier{0};

    BadgeUnlockStatus GetBadgeStatus() const;
    // ACTIVATED or COMPLETED; anything else is refused and logged.
    void SetBadgeStatus(BadgeUnlockStatus status);
    BadgeUnlockView GetViewStatus() const;
    void SetViewStatus(BadgeUnlockView view) { BadgeView = static_cast<int32_t>(view); }
    // None, with an error logged, for a text that names no category.
    BadgeCategory GetCategory() const;
    bool IsCrossModule() const { return ZarvoModuleId == 0; }
    bool HasTier() const { return MaxPossibleTier > 1; }
    std::shared_ptr<ContentfulAsset> Image() { return ContentfulAsset::Lazy(_image, ImageUrl, false); }

    VOXLA_RECORD(BadgeData, VOXLA_BASE(ModelBase), VOXLA_FIELD(BadgeContentfulId),
                 VOXLA_FIELD_F(sortOrder, platform::json::FromText),
                 VOXLA_FIELD_F(ZarvoModuleId, platform::json::FromText), VOXLA_FIELD(Name),
                 VOXLA_FIELD(Description), VOXLA_FIELD(ImageUrl),
                 VOXLA_FIELD_F(_image, platform::json::NoJson), VOXLA_FIELD(Category), VOXLA_FIELD(BadgeView),
                 VOXLA_FIELD(BadgeStatus), VOXLA_FIELD(AwardTime),
                 VOXLA_FIELD_F(Unlock, platform::json::NoJson | platform::json::NotKept),
                 VOXLA_FIELD_F(CurrentTier, platform::json::NoJson),
                 VOXLA_FIELD_F(statusHasChanged, platform::json::NoJson),
                 VOXLA_FIELD_F(IsNotified, platform::json::NoJson),
                 VOXLA_FIELD_F(GameId, platform::json::FromText), VOXLA_FIELD(Tier1), VOXLA_FIELD(Tier2),
                 VOXLA_FIELD(Tier3), VOXLA_FIELD(MaxPossibleTier))
};
