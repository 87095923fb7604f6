#pragma once

#include "engine/render/text/ShapedText.h"
#include "engine/ui/TextGenerator.h"

#include <memory>
#include <string_view>

namespace engine {

// Lays rich text out with the installed fonts: the one layout that measurement (TextGenerator)
// and painting (TextPainter) share.
//
// - Tags take no room when rich text is on; <b>, <i>, <size=N> (units or N%) change the metrics,
//   <color=...> (or <#RRGGBB>), <u> and <link=...> only the painting.
// - Each character takes the Latin face, or the CJK face when the Latin one lacks it; runs are
//   shaped with HarfBuzz (kerning, no ligatures) at the face's own units and scaled to the size.
// - '\n' breaks a line. With wrapping on and a positive width, words wrap greedily: a break may
//   come at a space, and between CJK characters except before closing or after opening
//   punctuation; a word wider than the line breaks between characters; a space at a break takes
//   no room.
// - A line is its largest font size times the line spacing high; the baseline sits where the
//   Latin face's ascender and descender, centred in the line, put it.
//
// With no font installed, a character advances 0.5 em (a CJK one 1 em) and nothing is drawn.
// Layouts and shaped words are cached within fixed budgets.
class TextShaper {
public:
    static std::shared_ptr<const ShapedText> Layout(std::string_view text, const TextGenerationSettings&,
                                                    float width);
};

} // namespace engine
