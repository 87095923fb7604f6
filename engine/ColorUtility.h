#pragma once

#include "engine/Color.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ColorUtility {
public:
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (alpha 1 when absent) and the named colours
    // (red, green, blue, white, black, yellow, cyan, magenta, grey, gray, clear). No '#', no colour.
    static std::optional<Color> ParseHtml(std::string_view text);
    // The engine's out-parameter form: false (and the colour untouched) when the text is not a colour.
    static bool TryParseHtmlString(std::string_view text, Color& out);
    // "RRGGBB" and "RRGGBBAA", upper case, without '#'.
    static std::string ToHtmlStringRGB(const Color&);
    static std::string ToHtmlStringRGBA(const Color&);
};

} // namespace engine
