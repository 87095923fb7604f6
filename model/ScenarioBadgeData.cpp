/*
 * Converts the badge colour and icon size for the JSON record; an unparsable colour or a list
 * under two values keeps the old value.
 */
#include "model/ScenarioBadgeData.h"

std::string ScenarioBadgeData::BadgeColorText() const
{
    return "#" + engine::ColorUtility::ToHtmlStringRGBA(badgeColor);
}

void ScenarioBadgeData::SetBadgeColorText(std::string text)
{
    if (auto color = engine::ColorUtility::ParseHtml(text))
        badgeColor = *color;
}

void ScenarioBadgeData::SetIconSizeValues(std::vector<float> size)
{
    if (size.size() >= 2)
        badgeAwardIconSize = engine::Vector2{size[0], size[1]};
}
