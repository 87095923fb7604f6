#include "engine/render/text/TextPainter.h"

namespace engine {

void TextPainter::Paint(cairo_t*, std::string_view, const TextGenerationSettings&, const TextPaintStyle&,
                        float, float)
{
    // Text is not painted yet: the font system fills this in.
}

} // namespace engine
