#include "foundation/ColorConvert.h"

#include <string>

bool ColorConvert::TryParseHtmlString(std::string_view htmlColorString, platform::Rgba& color)
{
    std::string text{htmlColorString};
    if (text.empty() || text.front() != '#')
        text.insert(text.begin(), '#');
    auto parsed = platform::HtmlColor::Parse(text);
    if (!parsed)
        return false;
    color = *parsed;
    return true;
}
