/*
 * Hands the engine's parser a copy of the text: "ff0000" goes in as "#ff0000".
 */
#include "foundation/ColorConvert.h"

#include "engine/ColorUtility.h"

#include <string>

bool ColorConvert::TryParseHtmlString(std::string_view htmlColorString, engine::Color& color)
{
    std::string text{htmlColorString};
    // Emptiness is tested first because front() on an empty string is undefined.
    if (text.empty() || text.front() != '#')
        text.insert(text.begin(), '#');
    return engine::ColorUtility::TryParseHtmlString(text, color);
}
