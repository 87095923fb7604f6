/*
 * Lays rich text out in three stages: the tags and UTF-8 become one item per character, runs of
 * items are shaped into glyphs and widths, and the items are then placed on lines by those widths.
 * Shaping has to finish before placement, because wrapping compares widths. Finished layouts and
 * shaped words sit in two process-wide caches, each behind its own mutex, which is released while
 * the missing entry is computed. Results are shared and const, so callers may hold them after the
 * cache drops them.
 */
#include "engine/render/text/TextShaper.h"

#include "engine/ColorUtility.h"
#include "engine/render/text/BoundedCache.h"
#include "engine/render/text/FontLibrary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

namespace engine {

namespace {
// Slack for the wrapping comparisons, so that a word whose summed advances exceed the width by a
// rounding error still fits.
constexpr float kEpsilon = 1e-4f;

// Budgets: shaped words by glyph count, layouts by character count (a few MiB each at most).
constexpr size_t kShapedGlyphBudget = 1 << 17;
constexpr size_t kLaidOutCharacterBudget = 1 << 17;

bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// Decides where lines may break and how wide a character without a face is; the choice of face
// does not pass through here. The ranges take in CJK punctuation and full-width forms as well as
// ideographs.
bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that stays with the character before it (closing) or after it (opening).
bool ClosesCjk(char32_t c)
{
    // ASCII marks are listed too, because a full stop or comma typed straight after an ideograph
    // must not start a line.
    static constexpr char32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A,
                                            0xFF1B, 0xFF09, 0x300D, 0x300F, 0x3011, 0x3009, 0x300B,
                                            0x3015, 0x30FC, 0x2019, 0x201D, 0x2026, 0xFF5E, '.',
                                            ',',    '!',    '?',    ':',    ';',    ')'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

bool OpensCjk(char32_t c)
{
    static constexpr char32_t kOpening[] = {0xFF08, 0x300C, 0x300E, 0x3010, 0x3008,
                                            0x300A, 0x3014, 0x2018, 0x201C, '('};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

// One CJK side is enough: a break may fall between 'a' and an ideograph, but not between 'a' and
// 'b', nor before 0x3002 or after 0x300C.
bool BreakAllowedBetween(char32_t before, char32_t after)
{
    if (!IsCjk(before) && !IsCjk(after))
        return false;
    return !ClosesCjk(after) && !OpensCjk(before);
}

// With a base of 20, "50%" gives 10, while "24" and "24px" both give 24. The whole remainder must
// be a finite number of zero or more, so "12em" and an empty value give nullopt.
std::optional<float> ParseSize(std::string_view value, float base)
{
    bool percent = !value.empty() && value.back() == '%';
    if (percent)
        value.remove_suffix(1);
    else if (value.size() > 2 && value.substr(value.size() - 2) == "px")
        value.remove_suffix(2);
    float number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size() || !std::isfinite(number) || number < 0)
        return std::nullopt;
    return percent ? base * number / 100 : number;
}

// A character while it is laid out: the result's own record, and the weight its face was picked by.
struct Item {
    ShapedCharacter ch;
    bool bold{false};
};

// Tags yield no item but change the state that later characters copy. Colours are appended to
// colors and characters refer to them by index, so entries must not be reordered afterwards.
std::vector<Item> Parse(std::string_view text, const TextGenerationSettings& s, std::vector<Color>& colors)
{
    const bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
    auto tags = s.richText ? TextGenerator::FindTags(text) : std::vector<RichTextTag>{};
    // Depths rather than flags: in nested bold tags the text stays bold until the outer one
    // closes, and a stray closing tag stops at zero.
    int bold = 0, italic = 0, underline = 0;
    std::vector<float> sizes{s.fontSize};
    std::vector<int> colorStack{ShapedCharacter::kTextColor};
    std::optional<size_t> link; // colour depth where the open link began

    auto apply = [&](const RichTextTag& tag) {
        auto count = [&](int& depth) { depth = tag.closing ? std::max(0, depth - 1) : depth + 1; };
        if (tag.name == "b")
            count(bold);
        else if (tag.name == "i")
            count(italic);
        else if (tag.name == "u")
            count(underline);
        else if (tag.name == "size") {
            if (tag.closing) {
                if (sizes.size() > 1)
                    sizes.pop_back();
            } else {
                // A percentage is taken of the settings' size, not the enclosing tag's. An
                // unreadable size repeats the current one, so that its closing tag pops its own
                // entry and not an outer one.
                sizes.push_back(ParseSize(tag.value, s.fontSize).value_or(sizes.back()));
            }
        } else if (tag.name == "color") {
            if (tag.closing) {
                if (colorStack.size() > 1)
                    colorStack.pop_back();
            } else if (auto c = ColorUtility::ParseHtml(tag.value)) {
                colors.push_back(*c);
                colorStack.push_back(static_cast<int>(colors.size() - 1));
            } else {
                // Pushed even though the colour is unreadable, to keep opening and closing tags
                // paired.
                colorStack.push_back(colorStack.back());
            }
        } else if (tag.name == "link") {
            link = tag.closing ? std::nullopt : std::optional<size_t>(colorStack.size());
        }
    };

    std::vector<Item> items;
    items.reserve(text.size());
    size_t nextTag = 0;
    for (size_t i = 0; i < text.size();) {
        // The continue lets adjacent tags apply one after another before a character is decoded.
        // Tags are consumed in order, so their offsets must ascend.
        if (nextTag < tags.size() && tags[nextTag].offset == i) {
            apply(tags[nextTag]);
            i += tags[nextTag++].length;
            continue;
        }
        Item item;
        item.ch.sourceIndex = static_cast<int>(i);
        item.ch.character = TextGenerator::DecodeUtf8(text, i);
        item.ch.fontSize = sizes.back();
        item.bold = baseBold || bold > 0;
        item.ch.italic = baseItalic || italic > 0;
        item.ch.underline = underline > 0;
        // The link colour holds until a colour tag opens inside the link. If the link began at
        // depth 1, a colour tag within makes the depth 2 and wins; a colour opened before the link
        // is overridden.
        item.ch.color = link && colorStack.size() <= *link ? ShapedCharacter::kLinkColor : colorStack.back();
        items.push_back(item);
    }
    return items;
}

// Size is left out because glyphs are kept in font units, so one entry serves every size. The face
// is known by its address, so an entry is valid only while that face lives.
struct WordKey {
    const FontFace* face;
    std::u32string run;
    bool operator==(const WordKey&) const = default;
};

struct WordKeyHash {
    size_t operator()(const WordKey& k) const
    {
        return std::hash<std::u32string>()(k.run) ^ (std::hash<const void*>()(k.face) * 31);
    }
};

using Glyphs = std::shared_ptr<const std::vector<ShapedGlyph>>;

// Shaping runs outside the lock, so two threads that miss on the same word may both shape it.
Glyphs ShapeWord(const FontFace& face, std::u32string run)
{
    static std::mutex mutex;
    static BoundedCache<WordKey, Glyphs, WordKeyHash> cache(kShapedGlyphBudget);
    WordKey key{&face, std::move(run)};
    {
        std::lock_guard lock(mutex);
        if (Glyphs found = cache.Find(key))
            return found;
    }
    auto glyphs = std::make_shared<const std::vector<ShapedGlyph>>(face.Shape(key.run));
    std::lock_guard lock(mutex);
    // The extra one gives a word without glyphs a cost too.
    cache.Insert(key, glyphs, glyphs->size() + 1);
    return glyphs;
}

// Shapes items [begin, end) of one face, weight and size, filling their advances and glyphs.
void ShapeRun(std::vector<Item>& items, size_t begin, size_t end, std::vector<PlacedGlyph>& out)
{
    const Item& first = items[begin];
    if (!first.ch.face) {
        // Without a face the width is an estimate and no glyph is added: at size 20 a CJK
        // character takes 20 and any other 10.
        for (size_t k = begin; k < end; ++k)
            items[k].ch.width = (IsCjk(items[k].ch.character) ? 1.0f : 0.5f) * items[k].ch.fontSize;
        return;
    }
    std::u32string run;
    run.reserve(end - begin);
    for (size_t k = begin; k < end; ++k)
        run.push_back(items[k].ch.character);
    Glyphs glyphs = ShapeWord(*first.ch.face, std::move(run));
    // From font units to user units: 1000 units per em at size 20 gives 0.02, so an advance of 500
    // becomes 10.
    const float scale = first.ch.fontSize / static_cast<float>(first.ch.face->unitsPerEm());
    // Glyphs come in visual order, which is the characters' order here; each belongs to the
    // first character of its cluster.
    for (const ShapedGlyph& g : *glyphs) {
        size_t owner =
            begin + static_cast<size_t>(std::clamp(g.cluster, 0, static_cast<int>(end - begin) - 1));
        Item& item = items[owner];
        // Only the start and a count are stored, so the glyphs of one character must lie next to
        // each other in out.
        if (item.ch.glyphCount == 0)
            item.ch.firstGlyph = static_cast<int>(out.size());
        // The offset is relative to the character's left edge. A second glyph of the same
        // character starts after the first one's advance, so the width must grow only after this
        // push. The sign of y flips because fonts measure upwards and the layout downwards.
        out.push_back({g.id, item.ch.width + static_cast<float>(g.xOffset) * scale,
                       -static_cast<float>(g.yOffset) * scale});
        ++item.ch.glyphCount;
        item.ch.width += static_cast<float>(g.advance) * scale;
    }
}

// Faces are assigned to all items first, since the grouping below compares neighbours' faces.
void ShapeItems(std::vector<Item>& items, std::vector<PlacedGlyph>& glyphs)
{
    FontLibrary& fonts = FontLibrary::Shared();
    for (Item& item : items)
        if (!IsControl(item.ch.character))
            item.ch.face = fonts.FaceFor(item.ch.character, item.bold);
    size_t k = 0;
    while (k < items.size()) {
        // Line breaks, and the other control characters (a carriage return, a tab), take no room
        // and draw nothing: the faces have no glyph for them but the missing-glyph box.
        if (IsControl(items[k].ch.character)) {
            ++k;
            continue;
        }
        // A space is shaped alone, and a run stops wherever a line may break between CJK
        // characters, so kerning does not reach across those places.
        size_t end = k + 1;
        if (items[k].ch.character != ' ')
            while (end < items.size() && items[end].ch.character != ' ' &&
                   !IsControl(items[end].ch.character) && items[end].ch.face == items[k].ch.face &&
                   items[end].ch.fontSize == items[k].ch.fontSize &&
                   !BreakAllowedBetween(items[end - 1].ch.character, items[end].ch.character))
                ++end;
        ShapeRun(items, k, end, glyphs);
        k = end;
    }
}

// Text that holds nothing but tags yields no items and returns a result without lines.
std::shared_ptr<const ShapedText> Build(std::string_view text, const TextGenerationSettings& s, float width)
{
    auto out = std::make_shared<ShapedText>();
    std::vector<Item> items = Parse(text, s, out->colors);
    if (items.empty())
        return out;
    ShapeItems(items, out->glyphs);

    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    std::vector<float> lineSize{0};
    int line = 0;
    float x = 0;
    bool lineHasCharacters = false;
    float breakSize = s.fontSize;
    // Keeps line equal to the index of the last lineSize entry, which place relies on.
    auto newLine = [&] {
        ++line;
        x = 0;
        lineSize.push_back(0);
        lineHasCharacters = false;
    };
    auto place = [&](size_t k) {
        items[k].ch.line = line;
        items[k].ch.x = x;
        x += items[k].ch.width;
        lineSize.back() = std::max(lineSize.back(), items[k].ch.fontSize);
        lineHasCharacters = true;
    };
    size_t k = 0;
    while (k < items.size()) {
        const Item& item = items[k];
        if (item.ch.character == '\n') {
            // A line with nothing on it is as high as the break that ends it.
            if (!lineHasCharacters)
                lineSize.back() = item.ch.fontSize;
            breakSize = item.ch.fontSize;
            newLine();
            ++k;
            continue;
        }
        // Placed without a width test, so spaces may hang past the edge; the next word then wraps
        // to x 0.
        if (item.ch.character == ' ') {
            place(k++);
            continue;
        }
        // A word: up to the next space, line break or break between CJK characters.
        size_t end = k + 1;
        // Unlike a shaped run, a word goes on across changes of face and size, so a word that is
        // partly bold wraps as a whole.
        float wordWidth = item.ch.width;
        while (end < items.size() && items[end].ch.character != ' ' && items[end].ch.character != '\n' &&
               !BreakAllowedBetween(items[end - 1].ch.character, items[end].ch.character))
            wordWidth += items[end++].ch.width;
        // In a width of 100, a word of 40 at x 70 would reach 110 and moves down. At x 0 it stays,
        // since a new line would give it no more room.
        if (wrap && x > 0 && x + wordWidth > width + kEpsilon)
            newLine();
        for (; k < end; ++k) {
            // Splits a word wider than the line. At least one character lands on each line however
            // narrow it is, and zero-width characters stay with the one before.
            if (wrap && x > 0 && items[k].ch.width > 0 && x + items[k].ch.width > width + kEpsilon)
                newLine();
            place(k);
        }
    }

    // The line after a final break is as high as that break.
    if (!lineHasCharacters)
        lineSize.back() = breakSize;
    FontLibrary& fonts = FontLibrary::Shared();
    // The regular Latin face sets the baseline of every line, so bold or CJK text does not shift
    // it.
    const FontFace* metrics = fonts.Face(FontLibrary::Family::Latin, false);
    const float ascender = metrics ? metrics->ascender() : 0.8f;
    const float descender = metrics ? metrics->descender() : 0.2f;
    float top = 0;
    for (float size : lineSize) {
        ShapedLine l;
        l.top = top;
        l.height = size * s.lineSpacing;
        // At size 20, spacing 1.5 and metrics 0.8 and 0.2, the line is 30 high, 5 is left above
        // the text, and the baseline lies 5 + 16 = 21 below the top.
        l.baseline = top + (l.height - (ascender + descender) * size) / 2 + ascender * size;
        out->lines.push_back(l);
        top += l.height;
    }
    for (const Item& item : items) {
        if (item.ch.character == '\n')
            continue;
        const ShapedCharacter& c = item.ch;
        ShapedLine& l = out->lines[static_cast<size_t>(c.line)];
        if (l.characterCount == 0)
            l.firstCharacter = static_cast<int>(out->characters.size());
        ++l.characterCount;
        // Trailing spaces do not count towards the line's width, though widestLine below includes
        // them.
        if (c.character != ' ')
            l.width = std::max(l.width, c.x + c.width);
        out->widestLine = std::max(out->widestLine, c.x + c.width);
        out->characters.push_back(c);
    }
    return out;
}

struct LayoutKey {
    std::string text;
    TextGenerationSettings settings;
    float width{0};
    bool operator==(const LayoutKey&) const = default;
};

// Settings not mixed in here, such as the overflow mode, are told apart by the key's equality.
struct LayoutKeyHash {
    size_t operator()(const LayoutKey& k) const
    {
        uint32_t bits[3];
        std::memcpy(&bits[0], &k.width, sizeof(float));
        std::memcpy(&bits[1], &k.settings.fontSize, sizeof(float));
        std::memcpy(&bits[2], &k.settings.lineSpacing, sizeof(float));
        size_t h = std::hash<std::string>()(k.text);
        for (uint32_t b : bits)
            h = h * 1000003u ^ b;
        return h * 31 + static_cast<size_t>(k.settings.fontStyle) * 7 + (k.settings.richText ? 1 : 0);
    }
};
} // namespace

std::shared_ptr<const ShapedText> TextShaper::Layout(std::string_view text, const TextGenerationSettings& s,
                                                     float width)
{
    static std::mutex mutex;
    static BoundedCache<LayoutKey, std::shared_ptr<const ShapedText>, LayoutKeyHash> cache(
        kLaidOutCharacterBudget);
    LayoutKey key{std::string(text), s, width};
    // What the layout does not depend on stays out of the key.
    key.settings.verticalOverflow = VerticalWrapMode::Overflow;
    // Unwrapped text lays out alike at any width, so requests for 100 and 200 share one entry.
    if (s.horizontalOverflow != HorizontalWrapMode::Wrap || width <= 0) {
        key.settings.horizontalOverflow = HorizontalWrapMode::Overflow;
        key.width = 0;
    }
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.Find(key))
            return found;
    }
    // Built from the key's settings, so whatever Build reads has to be part of the key.
    auto laid = Build(text, key.settings, key.width);
    std::lock_guard lock(mutex);
    // Charges the text's bytes as well: 80 plain ASCII characters cost 80 + 10 + 1 = 91.
    cache.Insert(key, laid, laid->characters.size() + text.size() / 8 + 1);
    return laid;
}

} // namespace engine
