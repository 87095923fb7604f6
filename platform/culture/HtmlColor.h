#pragma once

#include <optional>
#include <string_view>

namespace platform {

// An RGBA colour, each part in 0..1.
struct Rgba {
    float r{0}, g{0}, b{0}, a{1};
    bool operator==(const Rgba&) const = default;
};

// Colour texts in HTML notation: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (alpha 1 when absent),
// or one of the engine's colour names (red, cyan, blue, darkblue, lightblue, purple, yellow, lime,
// fuchsia, white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua,
// magenta), ignoring case.
class HtmlColor {
public:
    static std::optional<Rgba> Parse(std::string_view text);
};

} // namespace platform
