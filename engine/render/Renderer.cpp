/*
 * Draws in two stages: cairo paints the damaged rectangles on a top-down surface, then CopyOut
 * moves them into the bottom-up texture that callers receive. State keeps both buffers and the
 * items of the last painted frame, so Frame can find the damage by comparison. Fit must run before
 * any painting, since it makes the buffers at the screen's size. Hidden spares the painter the
 * items that opaque ones cover.
 */
#include "engine/render/Renderer.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/render/Damage.h"
#include "engine/render/ItemPainter.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/SurfaceCache.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

struct Renderer::State {
    cairo_surface_t* surface{nullptr};
    cairo_t* cr{nullptr};
    std::unique_ptr<Texture2D> frame;
    std::vector<RenderItem> shown;
    SurfaceCache surfaces{kSurfaceBudget};
    bool whole{false};

    ~State() { Release(); }

    void Release()
    {
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
        cr = nullptr;
        surface = nullptr;
    }

    // A new frame buffer of the size; true when one was made.
    bool Fit(int width, int height)
    {
        if (frame && frame->width() == width && frame->height() == height)
            return false;
        Release();
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cr = cairo_create(surface);
        // cairo_create on a failed surface returns a context in an error state, so this check
        // covers both calls.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot make a frame buffer of " + std::to_string(width) + " x " +
                                     std::to_string(height));
        // Replaces the old texture, so a reference Frame returned earlier does not outlive a size
        // change.
        frame = std::make_unique<Texture2D>(width, height);
        shown.clear();
        return true;
    }

    // The surface's pixels of the rectangle into the frame texture (which keeps rows bottom up).
    void CopyOut(const PixelRect& r)
    {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int height = frame->height();
        const size_t width = static_cast<size_t>(frame->width());
        auto pixels = frame->EditPixels();
        for (int y = r.y0; y < r.y1; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            uint8_t* dst =
                pixels.data() + (static_cast<size_t>(height - 1 - y) * width + static_cast<size_t>(r.x0)) * 4;
            for (int x = r.x0; x < r.x1; ++x, dst += 4) {
                const uint32_t p = src[x];
                // A surface pixel is a native 32-bit word with red in bits 16 to 23 and an unused
                // top byte, hence the fixed alpha.
                dst[0] = static_cast<uint8_t>(p >> 16);
                dst[1] = static_cast<uint8_t>(p >> 8);
                dst[2] = static_cast<uint8_t>(p);
                dst[3] = 255;
            }
        }
    }
};

namespace {

// Opaque rectangles that later items paint over whole pixels: what they cover is never seen.
constexpr size_t kMaxCovers = 16;

// The whole pixels an item surely paints opaque, or an empty rectangle. A texture could have
// holes, and under rotation or skew the painted area is no longer an upright rectangle, so both
// disqualify.
PixelRect OpaqueCover(const RenderItem& item)
{
    const Affine2& m = item.transform;
    const bool solid = item.kind == RenderItem::Kind::Image && !item.texture && !item.silhouette &&
                       item.color.a >= 1 && (item.imageType != Image::Type::Filled || item.fillAmount >= 1);
    if (!solid || m.xy != 0 || m.yx != 0)
        return {};
    const Vector2 a = m.Apply({item.rect.xMin(), item.rect.yMin()});
    const Vector2 b = m.Apply({item.rect.xMax(), item.rect.yMax()});
    // Rounding inward leaves out edge pixels that are only partly covered: 10.3 to 20.7 becomes 11
    // to 20.
    const PixelRect inner{
        static_cast<int>(std::ceil(std::min(a.x, b.x))), static_cast<int>(std::ceil(std::min(a.y, b.y))),
        static_cast<int>(std::floor(std::max(a.x, b.x))), static_cast<int>(std::floor(std::max(a.y, b.y)))};
    return inner.Intersect(item.clip);
}

// Which items something opaque above hides entirely.
std::vector<bool> Hidden(const std::vector<RenderItem>& items)
{
    std::vector<bool> hidden(items.size(), false);
    std::vector<PixelRect> covers;
    // Going from the topmost item down, covers holds only rectangles painted after item i. A
    // single cover must contain the whole clip; two that hide it together do not count.
    for (size_t i = items.size(); i-- > 0;) {
        const PixelRect& clip = items[i].clip;
        hidden[i] = std::any_of(covers.begin(), covers.end(),
                                [&](const PixelRect& c) { return c.Intersect(clip) == clip; });
        // A hidden item's own cover lies inside the one that hides it, so it would add nothing.
        if (hidden[i])
            continue;
        if (PixelRect cover = OpaqueCover(items[i]); !cover.empty()) {
            // When the list is full, a larger cover replaces the smallest; losing one costs extra
            // painting, not a wrong picture.
            if (covers.size() < kMaxCovers)
                covers.push_back(cover);
            else if (auto smallest = std::min_element(
                         covers.begin(), covers.end(),
                         [](const PixelRect& x, const PixelRect& y) { return x.area() < y.area(); });
                     smallest->area() < cover.area())
                *smallest = cover;
        }
    }
    return hidden;
}

} // namespace

Renderer::Renderer() : _state(std::make_unique<State>()) {}

Renderer::~Renderer() = default;

Renderer& Renderer::Current()
{
    Engine* e = Engine::Current();
    if (!e)
        throw std::logic_error("no engine runs");
    return e->Extension<Renderer>();
}

size_t Renderer::surfaceBytes() const
{
    return _state->surfaces.bytes();
}

// The flag makes Frame skip the comparison, which an empty list alone would not do.
void Renderer::Invalidate()
{
    _state->shown.clear();
    _state->whole = true;
}

Texture2D& Renderer::Frame()
{
    State& s = *_state;
    const int width = Screen::width(), height = Screen::height();
    const bool fresh = s.Fit(width, height) || std::exchange(s.whole, false);
    const PixelRect screen{0, 0, width, height};

    std::vector<RenderItem> items = RenderListBuilder(width, height).Build();
    std::vector<PixelRect> damage =
        fresh ? std::vector<PixelRect>{screen} : Damage::Between(s.shown, items, screen);
    _lastPaintedPixels = 0;
    if (damage.empty())
        return *s.frame;

    ItemPainter painter(s.surfaces);
    const std::vector<bool> hidden = Hidden(items);
    for (const PixelRect& r : damage) {
        // cairo_clip narrows the current clip, so without the save and restore each rectangle
        // would be cut by the previous ones.
        cairo_save(s.cr);
        cairo_rectangle(s.cr, r.x0, r.y0, r.width(), r.height());
        cairo_clip(s.cr);
        cairo_set_source_rgb(s.cr, kBackdrop.r, kBackdrop.g, kBackdrop.b);
        cairo_set_operator(s.cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(s.cr);
        cairo_set_operator(s.cr, CAIRO_OPERATOR_OVER);
        for (size_t i = 0; i < items.size(); ++i)
            if (!hidden[i] && items[i].clip.Overlaps(r))
                Engine::Guard(nullptr, [&] { painter.Paint(s.cr, items[i]); });
        cairo_restore(s.cr);
        s.CopyOut(r);
        _lastPaintedPixels += r.area();
    }
    // The list is moved only after painting has read it, and Trim waits too because it may destroy
    // surfaces just painted from.
    s.shown = std::move(items);
    s.surfaces.Trim();
    ++_framesDrawn;
    return *s.frame;
}

} // namespace engine
