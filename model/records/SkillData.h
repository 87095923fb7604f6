/*
 * Describes a skill as texts read from JSON, with a gradient picture built from its URL on
 * request. InitAsset comes after reading; before it, the asset list is empty and the gradient
 * sprite is null. Colours stay text until they are asked for.
 */
#pragma once

#include "engine/ColorUtility.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/ModelBase.h"

#include <memory>
#include <string>
#include <vector>

// The skill a game trains.
struct SkillData : ModelBase {
    std::string ContentfulId;
    std::string Category;
    std::string Skill;
    std::string Subskill;
    std::string GradientImageUrl;
    std::string IconVisitedColor;
    std::string BackgroundColor;
    std::shared_ptr<ContentfulAsset> GradientImage;

    void InitAsset();
    std::vector<std::shared_ptr<ContentfulAsset>> GetContentfulAssets() const;
    // Black, with an error logged, when the text is no HTML colour.
    engine::Color GetCategoryColor() const;
    // Parses IconVisitedColor, not BackgroundColor, which GetCategoryColor uses.
    engine::Color GetInstructionBackgroundColor() const;
    // Null while there is no gradient object, so a caller has to check the result.
    std::shared_ptr<engine::Sprite> GetGradientBackgroundSprite() const
    {
        return GradientImage ? GradientImage->Sprite() : nullptr;
    }

    VOXLA_RECORD(SkillData, VOXLA_BASE(ModelBase), VOXLA_FIELD(ContentfulId), VOXLA_FIELD(Category),
                 VOXLA_FIELD(Skill), VOXLA_FIELD(Subskill), VOXLA_FIELD(GradientImageUrl),
                 VOXLA_FIELD(IconVisitedColor), VOXLA_FIELD(BackgroundColor),
                 VOXLA_FIELD_F(GradientImage, platform::json::NoJson))
};
