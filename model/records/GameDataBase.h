/*
 * Gives games their common identity, ordering, texts and skill, plus the two-step asset handling
 * that derived games extend. GameTemplateType is the kind as the content writes it; GameType is
 * the parsed form and is filled only by SetGameType, so call that before asking for the kind.
 */
#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/records/GameTypeDefine.h"
#include "model/records/ModelBase.h"
#include "model/records/SkillData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The fields every game has.
struct GameDataBase : ModelBase {
    std::string ContentfulId;
    std::string GameTemplateType;
    int32_t SortOrder{0};
    int64_t TrainingSessionId{0};
    int64_t TrainingSessionSortOrder{0};
    std::string Name;
    std::string Instructions;
    std::vector<std::string> Objective;
    std::vector<std::string> HowToPlay;
    std::string ShortDescription;
    std::string ShortDescriptionImageUrl;
    // May be null; both asset methods check for it.
    std::shared_ptr<SkillData> Skill;
    std::shared_ptr<ContentfulAsset> ShortDescriptionImage;
    // Marked NoJson, so it stays None after a JSON read until SetGameType is called.
    GameTypeDefine GameType{GameTypeDefine::None};

    // Parses GameTemplateType into GameType; None, with a warning, when it names no kind.
    GameTypeDefine SetGameType();
    // Looks at the parsed kind only, so it is false before SetGameType even if the template text
    // names this kind.
    bool IsSimulation3D() const { return GameType == GameTypeDefine::Simulation3D; }
    // An override has to call this version, as GameData does, or the short description and skill
    // images are never made.
    virtual void InitAssets();
    // The same goes here: an override starts from this list and appends its own records.
    virtual std::vector<std::shared_ptr<ContentfulAsset>> GetContentfulAssets() const;

    // The content gives the orders and ids as numbers or as decimal text.
    VOXLA_RECORD(GameDataBase, VOXLA_BASE(ModelBase), VOXLA_FIELD(ContentfulId),
                 VOXLA_FIELD(GameTemplateType), VOXLA_FIELD_F(SortOrder, platform::json::FromText),
                 VOXLA_FIELD_F(TrainingSessionId, platform::json::FromText),
                 VOXLA_FIELD_F(TrainingSessionSortOrder, platform::json::FromText), VOXLA_FIELD(Name),
                 VOXLA_FIELD(Instructions), VOXLA_FIELD(Objective), VOXLA_FIELD(HowToPlay),
                 VOXLA_FIELD(ShortDescription), VOXLA_FIELD(ShortDescriptionImageUrl), VOXLA_FIELD(Skill),
                 VOXLA_FIELD_F(ShortDescriptionImage, platform::json::NoJson),
                 VOXLA_FIELD_F(GameType, platform::json::NoJson))
};
