/*
 * Draws laid-out text into a Cairo context, line by line. Paint takes the layout from TextShaper
 * and the visible line count and origins from TextGenerator, then feeds each character to a
 * GlyphRun, which gathers glyphs of equal look and shows them together. After a line's glyphs are
 * flushed, Underline draws its bars over them. Both take their colours from ColorOf.
 */
#include "engine/render/text/TextPainter.h"

#include "engine/render/text/FontFace.h"
#include "engine/render/text/GlyphCache.h"
#include "engine/render/text/TextShaper.h"

#include <cairo.h>

namespace engine {

namespace {
// The character must be an element of laid.characters, not a copy, because its index is worked out
// from its address. A colour given per character replaces tag and link colours and is scaled by
// the opacity alone; characters past the end of that list fall through to the usual choice.
Color ColorOf(const ShapedText& laid, const ShapedCharacter& c, const TextPaintStyle& style)
{
    if (style.characterColors) {
        const auto index = static_cast<size_t>(&c - laid.characters.data());
        if (index < style.characterColors->size()) {
            Color given = (*style.characterColors)[index].ToColor();
            given.a *= style.opacity;
            return given;
        }
    }
    Color color = c.color == ShapedCharacter::kTextColor ? style.color
                  : c.color == ShapedCharacter::kLinkColor
                      ? style.linkColor.WithAlpha(style.linkColor.a * style.color.a)
                      : laid.colors[static_cast<size_t>(c.color)];
    // Tag colours fade with the text colour too: a tag alpha of 0.5 with a text alpha of 0.5 and
    // an opacity of 0.5 gives 0.125. Plain text already carries the text alpha, and links had it
    // applied above.
    if (c.color >= 0)
        color.a *= style.color.a;
    color.a *= style.opacity;
    return color;
}

// Glyphs of one face, size, slant and colour, shown in one call.
class GlyphRun {
public:
    // The transformation is read once, so it must not change between construction and the last
    // Flush.
    explicit GlyphRun(cairo_t* cr) : _cr(cr)
    {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        _transform = {m.xx, m.yx, m.xy, m.yy};
    }

    void Add(const ShapedText& laid, const ShapedCharacter& c, Color color, float x, float baseline)
    {
        if (!c.face || c.glyphCount == 0)
            return;
        // The pending glyphs must go out before the fields below are overwritten, since Flush
        // draws with them.
        if (!_glyphs.empty() &&
            (c.face != _face || c.fontSize != _size || c.italic != _italic || !(color == _color)))
            Flush();
        _face = c.face;
        _size = c.fontSize;
        _italic = c.italic;
        _color = color;
        for (int g = c.firstGlyph; g < c.firstGlyph + c.glyphCount; ++g) {
            const PlacedGlyph& glyph = laid.glyphs[static_cast<size_t>(g)];
            _glyphs.push_back({glyph.id, x + c.x + glyph.x, baseline + glyph.y});
        }
    }

    // Callers must end with this, as nothing else shows the last run. The glyphs are dropped even
    // when the colour is fully transparent or no font could be made, so they cannot slip into the
    // next run.
    void Flush()
    {
        if (_glyphs.empty())
            return;
        if (_color.a > 0)
            if (auto font = GlyphCache::Shared().ScaledFont(*_face, _size, _italic, _transform)) {
                cairo_set_scaled_font(_cr, font.get());
                cairo_set_source_rgba(_cr, _color.r, _color.g, _color.b, _color.a);
                cairo_show_glyphs(_cr, _glyphs.data(), static_cast<int>(_glyphs.size()));
            }
        _glyphs.clear();
    }

private:
    cairo_t* _cr;
    GlyphCache::Transform _transform;
    std::vector<cairo_glyph_t> _glyphs;
    const FontFace* _face{nullptr};
    float _size{0};
    bool _italic{false};
    Color _color;
};

// The underlined stretches of one line: from the first underlined character to the last one
// that is not a blank, in each colour and size.
void Underline(cairo_t* cr, const ShapedText& laid, const ShapedLine& line, const TextPaintStyle& style,
               float x, float baseline)
{
    const ShapedCharacter* first = nullptr;
    const ShapedCharacter* last = nullptr;
    auto draw = [&] {
        // Without a last character the stretch held only blanks, and nothing is drawn. The first
        // character's face, size and colour set the whole bar.
        if (first && last && first->face) {
            Color color = ColorOf(laid, *first, style);
            const float size = first->fontSize;
            const float thickness = first->face->underlineThickness() * size;
            // With a size of 20, a position of 0.1, a thickness of 0.05 and a baseline at 100, the
            // centre is 102 and the bar runs from 101.5 to 102.5.
            const float centre = baseline + first->face->underlinePosition() * size;
            cairo_rectangle(cr, x + first->x, centre - thickness / 2, last->x + last->width - first->x,
                            thickness);
            cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
            cairo_fill(cr);
        }
        first = last = nullptr;
    };
    for (int i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i) {
        const ShapedCharacter& c = laid.characters[static_cast<size_t>(i)];
        // A change of colour or size ends the stretch but not the underlining: the same character
        // then starts the next one below.
        if (!c.underline || (first && (c.color != first->color || c.fontSize != first->fontSize))) {
            draw();
            if (!c.underline)
                continue;
        }
        if (!first)
            first = &c;
        // Blanks inside a stretch are covered once a later character moves the end past them;
        // trailing ones are not.
        if (c.character != ' ')
            last = &c;
    }
    draw();
}
} // namespace

void TextPainter::Paint(cairo_t* cr, std::string_view text, const TextGenerationSettings& settings,
                        const TextPaintStyle& style, float width, float height)
{
    if (!cr || text.empty() || style.opacity <= 0)
        return;
    auto laid = TextShaper::Layout(text, settings, width);
    // The same text, settings and width go to all three calls, because the loop uses one line
    // index for both the layout and the origins.
    const int visible = TextGenerator::VisibleLineCount(text, settings, width, height);
    if (visible <= 0)
        return;
    auto origins = TextGenerator::LineOrigins(text, settings, style.alignment, width, height);
    // Keeps the font and source colour set while painting from reaching the caller.
    cairo_save(cr);
    GlyphRun run(cr);
    for (int l = 0; l < visible; ++l) {
        const ShapedLine& line = laid->lines[static_cast<size_t>(l)];
        const Vector2 origin = origins[static_cast<size_t>(l)];
        // Both values count from the text's top, so their difference is the baseline's depth
        // within the line: top 24, baseline 43 and an origin at 60 give 79.
        const float baseline = origin.y + line.baseline - line.top; // the origin is the line's top
        for (int i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i) {
            const ShapedCharacter& c = laid->characters[static_cast<size_t>(i)];
            run.Add(*laid, c, ColorOf(*laid, c, style), origin.x, baseline);
        }
        run.Flush();
        Underline(cr, *laid, line, style, origin.x, baseline);
    }
    cairo_restore(cr);
}

} // namespace engine
