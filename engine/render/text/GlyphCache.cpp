/*
 * Makes Cairo scaled fonts and keeps the recently used ones for later calls. ScaledFont looks its
 * key up, builds the font on a miss and stores it, all under the store's mutex, so two threads do
 * not build the same one twice. Callers get a shared pointer, which keeps a font alive after the
 * cache drops it.
 */
#include "engine/render/text/GlyphCache.h"

#include "engine/render/text/BoundedCache.h"
#include "engine/render/text/FontFace.h"

#include <cairo.h>
#include <cstring>
#include <mutex>

namespace engine {

namespace {
// How far an italic leans: a fifth of the height, about the lean of a designed oblique.
constexpr double kItalicSlant = 0.2;

// The face counts by its address, so two FontFace objects opened on the same file have separate
// entries.
struct Key {
    const FontFace* face;
    float size;
    bool italic;
    GlyphCache::Transform transform;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const
    {
        size_t h = std::hash<const void*>()(k.face);
        // Multiplying before each xor makes the order count, so swapping yx and xy changes the
        // hash.
        for (double d :
             {static_cast<double>(k.size), k.transform.xx, k.transform.yx, k.transform.xy, k.transform.yy})
            h = h * 1000003u ^ std::hash<double>()(d);
        return h ^ (k.italic ? 0x9e3779b9u : 0);
    }
};
} // namespace

struct GlyphCache::Store {
    std::mutex mutex;
    BoundedCache<Key, std::shared_ptr<cairo_scaled_font_t>, KeyHash> fonts{kCapacity};
    cairo_font_options_t* options{nullptr};
};

GlyphCache& GlyphCache::Shared()
{
    static GlyphCache* shared = new GlyphCache;
    return *shared;
}

GlyphCache::GlyphCache() : _store(std::make_unique<Store>())
{
    _store->options = cairo_font_options_create();
    cairo_font_options_set_antialias(_store->options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(_store->options, CAIRO_HINT_STYLE_SLIGHT);
    // Glyphs go where the layout put them; hinted advances would move them from it.
    cairo_font_options_set_hint_metrics(_store->options, CAIRO_HINT_METRICS_OFF);
}

std::shared_ptr<cairo_scaled_font_t> GlyphCache::ScaledFont(const FontFace& face, float size, bool italic,
                                                            Transform transform)
{
    Key key{&face, size, italic, transform};
    std::lock_guard lock(_store->mutex);
    if (auto found = _store->fonts.Find(key))
        return found;
    cairo_matrix_t fontMatrix;
    // Cairo's y axis points down, so a negative shear leans the top to the right: at size 20 it is
    // -4, and a point one em above the baseline moves 4 to the right.
    cairo_matrix_init(&fontMatrix, size, 0, italic ? -kItalicSlant * size : 0, size, 0, 0);
    cairo_matrix_t ctm;
    // The translation is left at zero, so one font serves text at any position.
    cairo_matrix_init(&ctm, transform.xx, transform.yx, transform.xy, transform.yy, 0, 0);
    cairo_scaled_font_t* raw = cairo_scaled_font_create(face.cairoFace(), &fontMatrix, &ctm, _store->options);
    // Cairo reports failure through the status of the object it returns. A failed font is not
    // stored, so the next call tries again.
    if (cairo_scaled_font_status(raw) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(raw);
        return nullptr;
    }
    std::shared_ptr<cairo_scaled_font_t> font(raw, cairo_scaled_font_destroy);
    // Each font costs 1, so the budget is a plain count of kCapacity fonts.
    _store->fonts.Insert(key, font, 1);
    return font;
}

size_t GlyphCache::size() const
{
    std::lock_guard lock(_store->mutex);
    return _store->fonts.size();
}

} // namespace engine
