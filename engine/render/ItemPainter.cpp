/*
 * Paints one render item into a cairo context by clipping in device pixels, installing the item's
 * transform, and then handing over to the routine for its kind. Images, textures and the pieces of
 * sliced or tiled sprites all end up in Patch, which maps a texture rectangle onto a local one.
 * The surfaces come from the shared SurfaceCache, and an image without one gets a flat, labelled
 * rectangle instead. Helpers change clip, matrix and source freely, because the save and restore
 * in ItemPainter::Paint bracket the whole item.
 */
#include "engine/render/ItemPainter.h"

#include "engine/render/SurfaceCache.h"
#include "engine/render/text/TextPainter.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Canvas units per sprite pixel are 100 over the sprite's pixels per unit, as a canvas's
// reference density is 100.
constexpr float kReferencePixelsPerUnit = 100;
// More tiles than this draw the sprite once, stretched: a tiny sprite over a large rectangle.
constexpr int kMaxTiles = 4096;

void SetSource(cairo_t* cr, const Color& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Replaces the context's matrix instead of multiplying into it, so the item's transform must lead
// all the way from local units to device pixels. cairo takes the coefficients column by column:
// xx, yx, then xy, yy.
void Apply(cairo_t* cr, const Affine2& m)
{
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
    cairo_set_matrix(cr, &matrix);
}

// Leaves the identity matrix behind, so the item's transform has to be set after this call.
// cairo_clip intersects, so a clip the caller set before still holds.
void ClipToDevice(cairo_t* cr, const PixelRect& r)
{
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, r.x0, r.y0, r.width(), r.height());
    cairo_clip(cr);
}

void FillRect(cairo_t* cr, const Rect& r, const Color& c)
{
    SetSource(cr, c);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
}

// Paints the source rectangle of a surface (texture pixels, y up from the bottom row) over the
// destination rectangle (local units, y up): in the colour's alpha, or as a silhouette in the
// colour.
void Patch(cairo_t* cr, cairo_surface_t* surface, Rect src, Rect dst, const RenderItem& item,
           cairo_extend_t extend = CAIRO_EXTEND_PAD)
{
    // Slices with a zero border arrive here empty; returning also keeps the divisions below from
    // dividing by zero.
    if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0)
        return;
    const double texHeight = cairo_image_surface_get_height(surface);
    const double a = src.width / dst.width, b = src.height / dst.height;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t m;
    // A pattern matrix runs from local units to texture pixels, the reverse of the drawing
    // direction, and flips y because image rows count from the top. With texture height 64, source
    // y 0 and height 32, destination y 10 and height 16, b is 2: local y 10 gives row 64, the
    // bottom edge, and y 26 gives row 32.
    cairo_matrix_init(&m, a, 0, 0, -b, src.x - dst.x * a, texHeight - src.y + dst.y * b);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, extend);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_save(cr);
    // The pattern extends past its source by padding or repeating, so only this clip keeps the
    // paint inside the destination.
    cairo_rectangle(cr, dst.x, dst.y, dst.width, dst.height);
    cairo_clip(cr);
    // A mask takes just the pattern's alpha and lets the item's colour through it. The other
    // branch applies only the colour's alpha, since the callers pass the colour itself to the
    // surface cache.
    if (item.silhouette) {
        SetSource(cr, item.color);
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, item.color.a);
    }
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

// The part of the rectangle a filled image shows: from the left, from the bottom, or swept
// clockwise (from the top of the lower-left corner, from the left of the bottom's middle, from
// straight down about the centre).
void ClipToFill(cairo_t* cr, const Rect& d, Image::FillMethod method, float amount)
{
    constexpr double pi = std::numbers::pi;
    // Longer than the rectangle's diagonal, so the rounded edge of a wedge falls outside the
    // rectangle and only its straight sides cut the picture.
    const double reach = 2.0 * (std::abs(d.width) + std::abs(d.height));
    switch (method) {
    case Image::FillMethod::Horizontal:
        cairo_rectangle(cr, d.x, d.y, d.width * amount, d.height);
        break;
    case Image::FillMethod::Vertical:
        cairo_rectangle(cr, d.x, d.y, d.width, d.height * amount);
        break;
    case Image::FillMethod::Radial90:
        // Local y is up, so a falling angle turns clockwise on the screen.
        cairo_move_to(cr, d.x, d.y);
        cairo_arc_negative(cr, d.x, d.y, reach, pi / 2, pi / 2 - pi / 2 * amount);
        cairo_close_path(cr);
        break;
    case Image::FillMethod::Radial180:
        cairo_move_to(cr, d.x + d.width / 2, d.y);
        cairo_arc_negative(cr, d.x + d.width / 2, d.y, reach, pi, pi - pi * amount);
        cairo_close_path(cr);
        break;
    case Image::FillMethod::Radial360: {
        const double cx = d.x + d.width / 2, cy = d.y + d.height / 2;
        cairo_move_to(cr, cx, cy);
        // At amount 0.25 the angle falls from -90 to -180 degrees, which clears the quarter from
        // straight down to the left.
        cairo_arc_negative(cr, cx, cy, reach, -pi / 2, -pi / 2 - 2 * pi * amount);
        cairo_close_path(cr);
        break;
    }
    }
    // Wedges reach beyond the rectangle; the painting that follows bounds them. The clip stays
    // until the item is finished, as nothing here saves the context.
    cairo_clip(cr);
}

// The largest rectangle of the sprite's proportions, centred in d. A 100 by 50 sprite in 300 by
// 100 gives width 200, moved in by 50. Empty sizes return d unchanged, which avoids a division by
// zero.
Rect FitAspect(const Rect& d, const Rect& sprite)
{
    if (sprite.width <= 0 || sprite.height <= 0 || d.width <= 0 || d.height <= 0)
        return d;
    const float aspect = sprite.width / sprite.height;
    if (d.width / d.height > aspect) {
        const float w = d.height * aspect;
        return {d.x + (d.width - w) / 2, d.y, w, d.height};
    }
    const float h = d.width / aspect;
    return {d.x, d.y + (d.height - h) / 2, d.width, h};
}

// A label centred in a local rectangle, painted as any text is.
void Label(cairo_t* cr, const RenderItem& item, const Rect& r, const Color& color, float fontSize)
{
    if (item.text.empty() || fontSize <= 0)
        return;
    TextGenerationSettings settings;
    settings.fontSize = fontSize;
    TextPaintStyle style;
    style.color = color;
    style.alignment = TextAnchor::MiddleCenter;
    cairo_save(cr);
    // The text is laid out downwards from its top-left corner, so the origin moves to the
    // rectangle's top and y is flipped back.
    cairo_translate(cr, r.x, r.yMax());
    cairo_scale(cr, 1, -1);
    TextPainter::Paint(cr, item.text, settings, style, r.width, r.height);
    cairo_restore(cr);
}

} // namespace

void ItemPainter::Paint(cairo_t* cr, const RenderItem& item)
{
    // A graphic scaled to nothing covers no pixel; and a matrix cairo cannot invert would put the
    // context in an error state that stops every later drawing on it.
    const Affine2& m = item.transform;
    // The offsets are tested separately because the determinant does not contain them. A NaN among
    // the four coefficients shows up in the determinant and fails the finite test.
    const double determinant = m.xx * m.yy - m.xy * m.yx;
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12 || !std::isfinite(m.x0) ||
        !std::isfinite(m.y0))
        return;
    cairo_save(cr);
    ClipToDevice(cr, item.clip);
    Apply(cr, item.transform);
    switch (item.kind) {
    case RenderItem::Kind::Image:
        PaintImage(cr, item);
        break;
    case RenderItem::Kind::Texture:
        PaintTexture(cr, item);
        break;
    case RenderItem::Kind::Box:
        PaintBox(cr, item);
        break;
    case RenderItem::Kind::Line:
        PaintLine(cr, item);
        break;
    case RenderItem::Kind::Caret:
    case RenderItem::Kind::Fade:
        FillRect(cr, item.rect, item.color);
        break;
    case RenderItem::Kind::Text: {
        TextPaintStyle style;
        style.color = item.color;
        style.alignment = item.alignment;
        // The style holds a pointer into the item, so the colours must stay alive until
        // TextPainter::Paint returns.
        if (!item.characterColors.empty()) {
            style.characterColors = &item.characterColors;
            style.opacity = item.characterOpacity;
        }
        cairo_translate(cr, item.rect.x, item.rect.yMax());
        cairo_scale(cr, 1, -1);
        TextPainter::Paint(cr, item.text, item.settings, style, item.rect.width, item.rect.height);
        break;
    }
    }
    cairo_restore(cr);
}

void ItemPainter::PaintImage(cairo_t* cr, const RenderItem& item)
{
    const Sprite* sprite = item.sprite.get();
    Rect d = item.rect;
    // Sliced and tiled images fill the whole rectangle even when the aspect should be preserved.
    const bool fitted = item.imageType == Image::Type::Simple || item.imageType == Image::Type::Filled;
    if (sprite && item.preserveAspect && fitted)
        d = FitAspect(d, sprite->rect());
    // This clip is set before the surface is looked up, so the flat replacement is cut to the fill
    // amount as well.
    if (item.imageType == Image::Type::Filled) {
        if (item.fillAmount <= 0)
            return;
        if (item.fillAmount < 1)
            ClipToFill(cr, d, item.fillMethod, item.fillAmount);
    }

    cairo_surface_t* surface = nullptr;
    // A silhouette uses the surface's alpha alone, so it asks for white and gets its colour in
    // Patch.
    if (item.texture)
        surface = _surfaces.Get(item.texture, item.silhouette ? Color::white() : item.color);
    if (!surface) {
        FillRect(cr, d, item.color);
        // A 120 by 40 rectangle gives min(10, 20), so size 10; below 8 the label is left out.
        const float size = std::clamp(std::min(d.height / 4, d.width / 6), 0.0f, 32.0f);
        if (!item.silhouette && size >= 8) {
            // Picks dark ink on light fills and light ink on dark ones: pure yellow comes to 0.89
            // and gets black. The ink's alpha follows the item's, so both fade together.
            const float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
            const Color ink =
                luminance > 0.5f ? Color{0, 0, 0, 0.55f * item.color.a} : Color{1, 1, 1, 0.7f * item.color.a};
            Label(cr, item, d, ink, size);
        }
        return;
    }

    const Rect s = sprite->rect();
    // At 50 pixels per unit k is 2, so a border 10 pixels wide covers 20 canvas units.
    const float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit();
    switch (item.imageType) {
    case Image::Type::Simple:
    case Image::Type::Filled:
        Patch(cr, surface, s, d, item);
        break;
    case Image::Type::Sliced: {
        const Sprite::Border b = sprite->border();
        float l = b.left * k, r = b.right * k, bottom = b.bottom * k, top = b.top * k;
        // Borders wider than the rectangle shrink together.
        if (l + r > d.width && l + r > 0) {
            // Borders of 30 and 30 in a width of 40 become 20 each; the middle column is then
            // empty and Patch skips it.
            const float f = d.width / (l + r);
            l *= f;
            r *= f;
        }
        if (bottom + top > d.height && bottom + top > 0) {
            const float f = d.height / (bottom + top);
            bottom *= f;
            top *= f;
        }
        // The cuts in the sprite use the borders in pixels, those in the rectangle the scaled and
        // perhaps shrunken ones. Corners therefore keep their proportions unless the borders
        // shrink, while edges and centre stretch.
        const float sx[] = {s.x, s.x + b.left, s.xMax() - b.right, s.xMax()};
        const float sy[] = {s.y, s.y + b.bottom, s.yMax() - b.top, s.yMax()};
        const float dx[] = {d.x, d.x + l, d.xMax() - r, d.xMax()};
        const float dy[] = {d.y, d.y + bottom, d.yMax() - top, d.yMax()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                Patch(cr, surface, {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                      {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]}, item);
        break;
    }
    case Image::Type::Tiled: {
        const float tw = s.width * k, th = s.height * k;
        // A step of zero would keep the tiling loops from ending.
        if (tw <= 0 || th <= 0)
            break;
        const double tiles = std::ceil(d.width / tw) * std::ceil(d.height / th);
        if (tiles > kMaxTiles) {
            Patch(cr, surface, s, d, item);
            break;
        }
        // Tiles start at the lower-left corner and keep their full size, so this clip cuts the
        // last row and column: width 250 with tiles of 100 shows two and a half.
        cairo_save(cr);
        cairo_rectangle(cr, d.x, d.y, d.width, d.height);
        cairo_clip(cr);
        for (float y = d.y; y < d.yMax(); y += th)
            for (float x = d.x; x < d.xMax(); x += tw)
                Patch(cr, surface, s, {x, y, tw, th}, item);
        cairo_restore(cr);
        break;
    }
    }
}

void ItemPainter::PaintTexture(cairo_t* cr, const RenderItem& item)
{
    cairo_surface_t* surface = _surfaces.Get(item.texture, item.color);
    if (!surface)
        return;
    const float w = static_cast<float>(item.texture->width()), h = static_cast<float>(item.texture->height());
    const Rect uv = item.uv;
    // Coordinates within 0 to 1 use padding even on a repeating texture, so filtering at an edge
    // does not blend in the opposite one. A width of 2 with Repeat shows the texture twice.
    const bool inside = uv.x >= 0 && uv.y >= 0 && uv.xMax() <= 1 && uv.yMax() <= 1;
    const cairo_extend_t extend = !inside && item.texture->wrapMode() == TextureWrapMode::Repeat
                                      ? CAIRO_EXTEND_REPEAT
                                      : CAIRO_EXTEND_PAD;
    Patch(cr, surface, {uv.x * w, uv.y * h, uv.width * w, uv.height * h}, item.rect, item, extend);
}

void ItemPainter::PaintBox(cairo_t* cr, const RenderItem& item)
{
    const Rect& r = item.rect;
    const float a = item.color.a;
    FillRect(cr, r, {0.42f, 0.44f, 0.48f, a});
    double ux = 1, uy = 0;
    // Finds the local length of one device pixel, so the outline stays about two pixels wide under
    // scaling: at scale 2 it is 0.5, giving a line of 1.
    cairo_device_to_user_distance(cr, &ux, &uy);
    const double line = 2 * std::hypot(ux, uy);
    // Moved in by half the line width, because a stroke is centred on its path and would otherwise
    // spill over the rectangle.
    cairo_rectangle(cr, r.x + line / 2, r.y + line / 2, r.width - line, r.height - line);
    cairo_set_line_width(cr, line);
    SetSource(cr, {0.75f, 0.77f, 0.8f, a});
    cairo_stroke(cr);
    Label(cr, item, r, {1, 1, 1, a}, std::clamp(std::min(r.height / 5, r.width / 8), 0.0f, 48.0f));
}

void ItemPainter::PaintLine(cairo_t* cr, const RenderItem& item)
{
    // The item must hold at least one point; a single one adds no segment and strokes nothing.
    cairo_move_to(cr, item.points[0].x, item.points[0].y);
    for (size_t i = 1; i < item.points.size(); ++i)
        cairo_line_to(cr, item.points[i].x, item.points[i].y);
    // The width is in local units, as the item's transform is in force: thickness 3 at scale 2
    // covers 6 pixels.
    cairo_set_line_width(cr, item.thickness);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetSource(cr, item.color);
    cairo_stroke(cr);
}

} // namespace engine
