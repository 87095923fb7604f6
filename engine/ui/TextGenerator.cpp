#include "engine/ui/TextGenerator.h"

#include "engine/GameObject.h"
#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// A "<...>" run that looks like a tag: a letter, '/', '#' or '"' after '<' and no '<' inside.
size_t TagLength(std::string_view s, size_t at)
{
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
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    size_t start = i++;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
        unsigned char cc = static_cast<unsigned char>(s[i]);
        if ((cc & 0xC0) != 0x80) {
            i = start + 1;
            return c; // malformed: one byte per character
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    return cp;
}

struct Glyph {
    char32_t c;
    int source;
};

std::vector<Glyph> Glyphs(std::string_view text, bool rich)
{
    std::vector<Glyph> out;
    for (size_t i = 0; i < text.size();) {
        if (rich) {
            if (size_t n = TagLength(text, i)) {
                i += n;
                continue;
            }
        }
        int source = static_cast<int>(i);
        out.push_back({Decode(text, i), source});
    }
    return out;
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
        std::string_view inner = text.substr(i + 1, n - 2);
        if (!inner.empty() && inner.front() == '/') {
            tag.closing = true;
            inner.remove_prefix(1);
        }
        if (!inner.empty() && inner.front() == '#') {
            tag.name = "color";
            tag.value = std::string(inner);
        } else {
            size_t eq = inner.find('=');
            std::string_view name = inner.substr(0, eq);
            for (char c : name)
                tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (eq != std::string_view::npos) {
                std::string_view value = inner.substr(eq + 1);
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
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
    return (c >= 0x2E80 ? 1.0f : 0.5f) * fontSize;
}

std::vector<LaidOutChar> TextGenerator::Layout(std::string_view text, const TextGenerationSettings& s, float width)
{
    auto glyphs = Glyphs(text, s.richText);
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    std::vector<LaidOutChar> out;
    int line = 0;
    float x = 0;
    size_t i = 0;
    while (i < glyphs.size()) {
        char32_t c = glyphs[i].c;
        if (c == '\n') {
            ++line;
            x = 0;
            ++i;
            continue;
        }
        if (c == ' ') {
            float w = Advance(c, s.fontSize);
            out.push_back({c, glyphs[i].source, line, x, w});
            x += w;
            ++i;
            continue;
        }
        // A word: up to the next space or newline.
        size_t end = i;
        float wordWidth = 0;
        while (end < glyphs.size() && glyphs[end].c != ' ' && glyphs[end].c != '\n')
            wordWidth += Advance(glyphs[end++].c, s.fontSize);
        if (wrap && x > 0 && x + wordWidth > width + 1e-4f) {
            // Break before the word; trailing spaces of the line take no room.
            ++line;
            x = 0;
        }
        for (; i < end; ++i) {
            float w = Advance(glyphs[i].c, s.fontSize);
            if (wrap && x > 0 && x + w > width + 1e-4f) {
                ++line;
                x = 0;
            }
            out.push_back({glyphs[i].c, glyphs[i].source, line, x, w});
            x += w;
        }
    }
    return out;
}

int TextGenerator::LineCount(std::string_view text, const TextGenerationSettings& s, float width)
{
    if (text.empty())
        return 0;
    auto glyphs = Glyphs(text, s.richText);
    if (glyphs.empty())
        return 0;
    auto laid = Layout(text, s, width);
    int newlines = static_cast<int>(std::count_if(glyphs.begin(), glyphs.end(), [](auto& g) { return g.c == '\n'; }));
    int lastLine = laid.empty() ? 0 : laid.back().line;
    // Newlines at the end still open lines.
    return std::max(lastLine, newlines) + 1;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& s)
{
    TextGenerationSettings noWrap = s;
    noWrap.horizontalOverflow = HorizontalWrapMode::Overflow;
    float widest = 0;
    for (auto& c : Layout(text, noWrap, 0))
        widest = std::max(widest, c.x + c.width);
    return widest;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextGenerationSettings& s, float width)
{
    return static_cast<float>(LineCount(text, s, width)) * s.fontSize * s.lineSpacing;
}

int TextGenerator::VisibleLineCount(std::string_view text, const TextGenerationSettings& s, float width, float height)
{
    int lines = LineCount(text, s, width);
    if (s.verticalOverflow == VerticalWrapMode::Overflow)
        return lines;
    float lineHeight = s.fontSize * s.lineSpacing;
    if (lineHeight <= 0)
        return lines;
    return std::min(lines, static_cast<int>((height + 1e-4f) / lineHeight));
}

} // namespace engine
