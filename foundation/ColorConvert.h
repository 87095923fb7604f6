#pragma once

#include "engine/Color.h"

#include <string_view>

class ColorConvert {
public:
    // Puts '#' in front when missing, so colour names never parse. False leaves `color` as it was.
    static bool TryParseHtmlString(std::string_view htmlColorString, engine::Color& color);
};
