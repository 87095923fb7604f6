/*
 * Answers questions about text size and placement and picks rich-text tags out of a string. The
 * measuring methods each ask TextShaper for a layout and copy or reduce its result, so equal
 * arguments give line indices that agree between them. LineOrigins builds on VisibleLineCount to
 * align the block of lines that fits. StripTags and FindTags share TagLength, so both agree on
 * what a tag is.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextShaper.h"

#include <cctype>

namespace engine {

namespace {
// A "<...>" run that looks like a tag: a letter, '/', '#' or '"' after '<' and no '<' inside.
size_t TagLength(std::string_view s, size_t at)
{
    // Returns the tag's length in bytes, or 0 for none: "<b>" gives 3, while the '<' in "1 < 2"
    // gives 0 because a space follows it. The caller guarantees that at is inside the string.
    if (s[at] != '<' || at + 1 >= s.size())
        return 0;
    unsigned char c = static_cast<unsigned char>(s[at + 1]);
    if (!std::isalpha(c) && c != '/' && c != '#')
        return 0;
    for (size_t i = at + 1; i < s.size(); ++i) {
        if (s[i] == '<')
            return 0;
        if (s[i] == '>')
            return i - at + 1;
    }
    return 0;
}

char32_t Decode(std::string_view s, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow. C3 A9 has one: 3 from the
    // lead, shifted by 6 and joined with 0x29, gives 0xE9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    size_t start = i++;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
        unsigned char cc = static_cast<unsigned char>(s[i]);
        if ((cc & 0xC0) != 0x80) {
            // Steps back to just after the lead byte, so the bytes already read are decoded again
            // on their own and the offset still advances.
            i = start + 1;
            return c; // malformed: one byte per character
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    return cp;
}

} // namespace

std::string TextGenerator::StripTags(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (size_t n = TagLength(text, i)) {
            i += n;
            continue;
        }
        // Copying byte by byte keeps UTF-8 intact, since '<' and '>' never occur inside a
        // multi-byte sequence.
        out += text[i++];
    }
    return out;
}

std::vector<RichTextTag> TextGenerator::FindTags(std::string_view text)
{
    std::vector<RichTextTag> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = TagLength(text, i);
        if (!n) {
            ++i;
            continue;
        }
        RichTextTag tag{i, n, {}, {}, false};
        // Drops the angle brackets. A match has at least three bytes, so n - 2 cannot wrap around.
        std::string_view inner = text.substr(i + 1, n - 2);
        if (!inner.empty() && inner.front() == '/') {
            tag.closing = true;
            inner.remove_prefix(1);
        }
        // The emptiness check is needed again: "</>" has nothing left once the slash is removed.
        if (!inner.empty() && inner.front() == '#') {
            tag.name = "color";
            // The '#' stays in the value: "<#FF0000>" gives name "color" and value "#FF0000".
            tag.value = std::string(inner);
        } else {
            size_t eq = inner.find('=');
            // Without '=', find returns npos and the whole inner text becomes the name.
            // "<size=20>" gives "size" and "20".
            std::string_view name = inner.substr(0, eq);
            for (char c : name)
                tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (eq != std::string_view::npos) {
                std::string_view value = inner.substr(eq + 1);
                // The size check keeps a lone quote from counting as both the opening and the
                // closing one.
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                    value.back() == value.front())
                    value = value.substr(1, value.size() - 2);
                tag.value = std::string(value);
            }
        }
        out.push_back(std::move(tag));
        i += n;
    }
    return out;
}

char32_t TextGenerator::DecodeUtf8(std::string_view text, size_t& offset)
{
    return Decode(text, offset);
}

float TextGenerator::Advance(char32_t c, float fontSize)
{
    const FontFace* face = FontLibrary::Shared().FaceFor(c, false);
    // With no face for the character, estimates a full em from 0x2E80 up and half an em below: 20
    // or 10 at font size 20.
    if (!face)
        return (c >= 0x2E80 ? 1.0f : 0.5f) * fontSize;
    float units = 0;
    // Shaped alone, the character gets no kerning from neighbours; one character may yield several
    // glyphs, so their advances are summed.
    for (const ShapedGlyph& g : face->Shape(std::u32string(1, c)))
        units += static_cast<float>(g.advance);
    return units * fontSize / static_cast<float>(face->unitsPerEm());
}

std::vector<LaidOutChar> TextGenerator::Layout(std::string_view text, const TextGenerationSettings& s,
                                               float width)
{
    auto laid = TextShaper::Layout(text, s, width);
    std::vector<LaidOutChar> out;
    out.reserve(laid->characters.size());
    for (const ShapedCharacter& c : laid->characters)
        out.push_back({c.character, c.sourceIndex, c.line, c.x, c.width});
    return out;
}

std::vector<LaidOutLine> TextGenerator::Lines(std::string_view text, const TextGenerationSettings& s,
                                              float width)
{
    auto laid = TextShaper::Layout(text, s, width);
    std::vector<LaidOutLine> out;
    out.reserve(laid->lines.size());
    for (const ShapedLine& l : laid->lines)
        out.push_back({l.top, l.height, l.baseline, l.width});
    return out;
}

int TextGenerator::LineCount(std::string_view text, const TextGenerationSettings& s, float width)
{
    return static_cast<int>(TextShaper::Layout(text, s, width)->lines.size());
}

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& s)
{
    // Width 0 turns wrapping off, so only the text's own newlines break lines.
    return TextShaper::Layout(text, s, 0)->widestLine;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextGenerationSettings& s, float width)
{
    auto laid = TextShaper::Layout(text, s, width);
    return laid->lines.empty() ? 0 : laid->lines.back().bottom();
}

int TextGenerator::VisibleLineCount(std::string_view text, const TextGenerationSettings& s, float width,
                                    float height)
{
    auto laid = TextShaper::Layout(text, s, width);
    int lines = static_cast<int>(laid->lines.size());
    if (s.verticalOverflow == VerticalWrapMode::Overflow)
        return lines;
    int fit = 0;
    // The small tolerance keeps a line whose bottom equals the height apart from float rounding.
    // Lines ending at 16, 32 and 48 in a height of 40 give 2.
    while (fit < lines && laid->lines[static_cast<size_t>(fit)].bottom() <= height + 1e-4f)
        ++fit;
    return fit;
}

std::vector<Vector2> TextGenerator::LineOrigins(std::string_view text, const TextGenerationSettings& s,
                                                TextAnchor anchor, float width, float height)
{
    auto laid = TextShaper::Layout(text, s, width);
    const int anchorIndex = static_cast<int>(anchor);
    // Relies on TextAnchor listing its values row by row: MiddleRight is 5, giving column 2 and
    // row 1. Reordering the enum would break this.
    const int column = anchorIndex % 3, row = anchorIndex / 3; // left, centre, right; upper, middle, lower
    int visible = VisibleLineCount(text, s, width, height);
    float block = visible > 0 ? laid->lines[static_cast<size_t>(visible - 1)].bottom() : 0;
    // Only the fitting lines are aligned: with a block of 32 in a height of 40, the middle row
    // starts at 4.
    float top = row == 0 ? 0 : row == 1 ? (height - block) / 2 : height - block;
    std::vector<Vector2> out;
    out.reserve(laid->lines.size());
    // Lines that do not fit get an origin too, so the result can be indexed by any laid-out
    // character's line.
    for (const ShapedLine& l : laid->lines) {
        float start = column == 0 ? 0 : column == 1 ? (width - l.width) / 2 : width - l.width;
        out.push_back({start, top + l.top});
    }
    return out;
}

} // namespace engine
