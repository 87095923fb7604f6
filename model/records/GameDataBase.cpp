/*
 * Turns the template text into the game's kind, and makes and lists the images of the short
 * description and the skill.
 */
#include "model/records/GameDataBase.h"

#include "engine/Debug.h"

GameTypeDefine GameDataBase::SetGameType()
{
    // Reset first, so a failed parse cannot leave the kind of an earlier text behind.
    GameType = GameTypeDefine::None;
    std::string error;
    GameTypeDefine parsed{GameTypeDefine::None};
    if (GameTypeDefineParser::TryParse(GameTemplateType, parsed, &error))
        GameType = parsed;
    else
        engine::Debug::LogWarning("The game game.GameType is not correct:" + error);
    return GameType;
}

void GameDataBase::InitAssets()
{
    if (!ShortDescriptionImageUrl.empty())
        ShortDescriptionImage = std::make_shared<ContentfulAsset>(ShortDescriptionImageUrl, true);
    // The record is stored in the skill object itself, so whoever else holds this SkillData sees
    // it too.
    if (Skill && !Skill->GradientImageUrl.empty())
        Skill->GradientImage = std::make_shared<ContentfulAsset>(Skill->GradientImageUrl, true);
}

std::vector<std::shared_ptr<ContentfulAsset>> GameDataBase::GetContentfulAssets() const
{
    std::vector<std::shared_ptr<ContentfulAsset>> assets;
    if (ShortDescriptionImage)
        assets.push_back(ShortDescriptionImage);
    // The skill may be missing, or may have no gradient image yet.
    if (Skill && Skill->GradientImage)
        assets.push_back(Skill->GradientImage);
    return assets;
}
