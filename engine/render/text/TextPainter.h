#pragma once

#include "engine/Color.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <string_view>
#include <vector>

// Cairo's context, declared here so that users of the painter need not see cairo's headers.
typedef struct _cairo cairo_t;

namespace engine {

// How a text is painted beyond what its measurement depends on.
struct TextPaintStyle {
    Color color{Color::black()};
    // The colour of a "<link>" span's text.
    Color linkColor{0.02f, 0.39f, 0.76f, 1.0f};
    TextAnchor alignment{TextAnchor::UpperLeft};
    // Multiplies every colour's alpha (canvas groups, fades).
    float opacity{1};
    // When set, the colour of each laid-out character in order (blanks included, line breaks not),
    // in place of what the tags and the style give: a mesh-text label's drawn vertex colours
    // (MeshTextLabel::DrawnCharacterColors), which carry a hovered link's highlight.
    const std::vector<Color32>* characterColors{nullptr};
};

// Paints a text exactly as TextGenerator lays it out (the same lines, wraps and truncation), so
// what is measured is what is drawn.
class TextPainter {
public:
    // Paints into the box from (0, 0) to (width, height) of the context's current user space,
    // x to the right and y down, one user unit per font unit.
    static void Paint(cairo_t* cr, std::string_view text, const TextGenerationSettings& settings,
                      const TextPaintStyle& style, float width, float height);
};

} // namespace engine
