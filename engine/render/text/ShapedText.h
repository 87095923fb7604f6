#pragma once

#include "engine/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

class FontFace;

// One glyph placed from its character's pen position on the baseline, in font-size units (y down).
struct PlacedGlyph {
    uint32_t id{0};
    float x{0};
    float y{0};
};

// One visible character of a laid-out text (spaces kept, line breaks and tags left out).
struct ShapedCharacter {
    // The colour of characters outside any colour tag, and of a link's characters.
    static constexpr int kTextColor = -1;
    static constexpr int kLinkColor = -2;

    char32_t character{0};
    int sourceIndex{0}; // byte offset in the source text
    int line{0};
    float x{0};     // pen position from the line's start
    float width{0}; // advance
    float fontSize{0};
    const FontFace* face{nullptr}; // none when no font is installed
    bool italic{false};
    bool underline{false};
    int color{kTextColor}; // or an index in ShapedText::colors
    int firstGlyph{0};
    int glyphCount{0};
};

// One line: its box from the text's top, its baseline from the text's top, and the width of its
// characters without the blanks that end it.
struct ShapedLine {
    float top{0};
    float height{0};
    float baseline{0};
    float width{0};
    int firstCharacter{0};
    int characterCount{0};

    float bottom() const { return top + height; }
};

struct ShapedText {
    std::vector<ShapedCharacter> characters;
    std::vector<PlacedGlyph> glyphs;
    std::vector<ShapedLine> lines;
    std::vector<Color> colors; // of the colour tags

    // The widest line, blanks that end it included (what an unwrapped text needs).
    float widestLine{0};
};

} // namespace engine
