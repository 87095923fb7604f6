#pragma once

#include <memory>

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace engine {

class FontFace;

// The bounded cache of Cairo's scaled fonts: one per face, size, slant and transformation, each
// holding the glyph images Cairo rasterised with FreeType for it. Dropping the least recently
// used one lets Cairo free its glyphs, so a screen that animates text sizes cannot grow it
// without end. Process-wide, like the faces.
class GlyphCache {
public:
    static constexpr size_t kCapacity = 48;

    static GlyphCache& Shared();

    // The linear part of the context's transformation (Cairo's xx, yx, xy, yy).
    struct Transform {
        double xx{1}, yx{0}, xy{0}, yy{1};
        bool operator==(const Transform&) const = default;
    };
    // Slanted to the right for an italic (the faces have no italic of their own). Null when Cairo
    // cannot make it.
    std::shared_ptr<cairo_scaled_font_t> ScaledFont(const FontFace&, float size, bool italic, Transform);

    size_t size() const;

private:
    GlyphCache();
    struct Store;
    std::unique_ptr<Store> _store;
};

} // namespace engine
