#pragma once

#include "engine/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// What text measurement depends on.
struct TextGenerationSettings {
    float fontSize{14};
    float lineSpacing{1};
    FontStyle fontStyle{FontStyle::Normal};
    bool richText{true};
    HorizontalWrapMode horizontalOverflow{HorizontalWrapMode::Wrap};
    VerticalWrapMode verticalOverflow{VerticalWrapMode::Truncate};

    bool operator==(const TextGenerationSettings&) const = default;
};

// One rich-text tag of a source text: "<name=value>" or "</name>". The name is lower case; a value
// in quotes loses them; "<#RRGGBB>" reads as a colour tag.
struct RichTextTag {
    size_t offset{0}; // byte offset of '<'
    size_t length{0}; // bytes up to and including '>'
    std::string name;
    std::string value;
    bool closing{false};
};

// One laid-out character: its index in the visible text, line and place on the grid.
struct LaidOutChar {
    char32_t character{0};
    int sourceIndex{0}; // byte offset in the source text
    int line{0};
    float x{0};     // left edge, from the line start
    float width{0}; // advance
};

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One laid-out line: its box and baseline from the text's top, and the width of its characters
// without the blanks that end it (what alignment moves).
struct LaidOutLine {
    float top{0};
    float height{0};
    float baseline{0};
    float width{0};
};

// Text measurement with the installed fonts, the same layout TextPainter draws (TextShaper):
// - rich-text tags take no room when rich text is on; <b>, <i> and <size=...> change the metrics
//   (italic as the upright face), colour, underline, link and font tags do not;
// - advances are the faces' own (DejaVu Sans; Noto Sans CJK for what it lacks), kerned by
//   HarfBuzz, scaled to the font size;
// - a line is its largest font size x lineSpacing high; '\n' breaks a line;
// - with wrapping on and a positive width, words (split at spaces, and between CJK characters)
//   wrap greedily; a word longer than the width breaks between characters; a space at a break
//   takes no room.
class TextGenerator {
public:
    static std::string StripTags(std::string_view text);
    // The tags measurement skips when rich text is on, in text order.
    static std::vector<RichTextTag> FindTags(std::string_view text);
    // The code point at a byte offset, moving the offset past it (a malformed byte reads as itself).
    static char32_t DecodeUtf8(std::string_view text, size_t& offset);
    // One character's advance in the regular face that draws it.
    static float Advance(char32_t c, float fontSize);

    // Laid-out visible characters (spaces included, newlines not).
    static std::vector<LaidOutChar> Layout(std::string_view text, const TextGenerationSettings&, float width);
    static std::vector<LaidOutLine> Lines(std::string_view text, const TextGenerationSettings&, float width);
    static int LineCount(std::string_view text, const TextGenerationSettings&, float width);
    // The widest line with no wrapping.
    static float PreferredWidth(std::string_view text, const TextGenerationSettings&);
    static float PreferredHeight(std::string_view text, const TextGenerationSettings&, float width);
    // Lines that fit a height (all when the vertical overflow is allowed).
    static int VisibleLineCount(std::string_view text, const TextGenerationSettings&, float width,
                                float height);

    // Where each line starts and where its top lies in a box (y down from the box's top), by the
    // anchor. Vertical alignment places the lines that fit the height (all of them when the
    // vertical overflow is allowed); either offset may be negative when the text overflows.
    static std::vector<Vector2> LineOrigins(std::string_view text, const TextGenerationSettings&, TextAnchor,
                                            float width, float height);
};

} // namespace engine
