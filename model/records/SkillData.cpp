/*
 * Turns a skill's texts into usable values: the gradient URL into a media object, the colour texts
 * into colours. Nothing parsed is kept, so a bad colour text logs an error at each call.
 */
#include "model/records/SkillData.h"

#include "engine/Debug.h"

namespace {

// The caller passes its own error text, which tells the two colours apart in the log.
engine::Color ParseOrBlack(const std::string& text, const char* error)
{
    if (auto color = engine::ColorUtility::ParseHtml(text))
        return *color;
    engine::Debug::LogError(error);
    return engine::Color{0, 0, 0, 1};
}

} // namespace

void SkillData::InitAsset()
{
    if (!GradientImageUrl.empty())
        GradientImage = std::make_shared<ContentfulAsset>(GradientImageUrl, true);
}

std::vector<std::shared_ptr<ContentfulAsset>> SkillData::GetContentfulAssets() const
{
    if (GradientImage)
        return {GradientImage};
    return {};
}

engine::Color SkillData::GetCategoryColor() const
{
    return ParseOrBlack(BackgroundColor, "Can not parse color from string");
}

engine::Color SkillData::GetInstructionBackgroundColor() const
{
    return ParseOrBlack(IconVisitedColor, "Can not parse Background color from string");
}
