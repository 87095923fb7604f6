/*
 * Converts textures to cairo's pixel layout on demand and keeps the results by texture address and
 * tint. Get makes or renews a copy and stamps it with a rising clock; Trim uses the stamps to
 * choose what to destroy. The cache owns the surfaces, and _bytes follows each insertion and Drop.
 */
#include "engine/render/SurfaceCache.h"

#include <algorithm>
#include <cairo.h>
#include <vector>

namespace engine {

namespace {

// Leaves out alpha, so tints that differ only in alpha share one copy.
uint32_t Pack(Color32 c)
{
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

cairo_surface_t* Convert(const Texture2D& texture, Color32 tint)
{
    const int w = texture.width(), h = texture.height();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto& rgba = texture.rgba();
    const bool opaqueFormat = texture.format() == TextureFormat::RGB24;
    for (int y = 0; y < h; ++y) {
        // Textures keep rows bottom to top.
        const uint8_t* src = rgba.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x, src += 4) {
            const uint32_t a = opaqueFormat ? 255 : src[3];
            // Premultiplies and tints with one division, so rounding happens once: 200 with tint
            // 128 and alpha 128 gives 3276800 / 65025 = 50. The largest product, 255 cubed, fits
            // in 32 bits.
            const uint32_t r = src[0] * tint.r * a / (255 * 255);
            const uint32_t g = src[1] * tint.g * a / (255 * 255);
            const uint32_t b = src[2] * tint.b * a / (255 * 255);
            dst[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

SurfaceCache::SurfaceCache(size_t budgetBytes) : _budget(budgetBytes) {}

SurfaceCache::~SurfaceCache()
{
    for (auto& [key, entry] : _entries)
        cairo_surface_destroy(entry.surface);
}

cairo_surface_t* SurfaceCache::Get(const std::shared_ptr<Texture2D>& texture, Color tint)
{
    if (!texture || texture->width() == 0 || texture->height() == 0)
        return nullptr;
    Color32 t = Color32::From(tint);
    const Key key{texture.get(), Pack(t)};
    auto it = _entries.find(key);
    // A new texture can get a dead one's address, so the key alone proves nothing; the weak
    // pointer settles identity and the revision tells whether the pixels changed.
    if (it != _entries.end() &&
        (it->second.texture.lock() != texture || it->second.revision != texture->revision())) {
        Drop(it);
        it = _entries.end();
    }
    if (it == _entries.end()) {
        Entry entry;
        entry.texture = texture;
        entry.revision = texture->revision();
        entry.surface = Convert(*texture, t);
        entry.bytes = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4;
        _bytes += entry.bytes;
        it = _entries.emplace(key, entry).first;
    }
    it->second.lastUse = ++_clock;
    // A failed surface stays cached, so later calls return null without converting again.
    if (cairo_surface_status(it->second.surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return it->second.surface;
}

void SurfaceCache::Drop(std::map<Key, Entry>::iterator it)
{
    cairo_surface_destroy(it->second.surface);
    _bytes -= it->second.bytes;
    _entries.erase(it);
}

void SurfaceCache::Trim()
{
    // Copies of dead textures go first, which may spare live ones from the budget loop below.
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto next = std::next(it);
        if (it->second.texture.expired())
            Drop(it);
        it = next;
    }
    // A single copy larger than the whole budget is dropped too.
    while (_bytes > _budget && !_entries.empty()) {
        auto oldest = std::min_element(_entries.begin(), _entries.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        Drop(oldest);
    }
}

} // namespace engine
