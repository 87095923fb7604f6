#include "model/records/SkillData.h"

#include "engine/Debug.h"

namespace {

platform::Rgba ParseOrBlack(const std::string& text, const char* error)
{
    if (auto color = platform::HtmlColor::Parse(text))
        return *color;
    engine::Debug::LogError(error);
    return platform::Rgba{0, 0, 0, 1};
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

platform::Rgba SkillData::GetCategoryColor() const
{
    return ParseOrBlack(BackgroundColor, "Can not parse color from string");
}

platform::Rgba SkillData::GetInstructionBackgroundColor() const
{
    return ParseOrBlack(IconVisitedColor, "Can not parse Background color from string");
}
