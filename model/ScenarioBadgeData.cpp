#include "model/ScenarioBadgeData.h"

#include <cmath>
#include <cstdio>

namespace {

int Channel(float value)
{
    return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, value)) * 255.0f));
}

} // namespace

std::string ScenarioBadgeData::BadgeColorText() const
{
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", Channel(badgeColor.r), Channel(badgeColor.g),
                  Channel(badgeColor.b), Channel(badgeColor.a));
    return text;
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
