#pragma once

#include "engine/Color.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

// Textures as cairo image surfaces (premultiplied, top row first), optionally tinted, kept while
// they fit the budget: the least recently painted go first, and a changed or dropped texture's
// copy goes at the next trim.
class SurfaceCache {
public:
    explicit SurfaceCache(size_t budgetBytes);
    ~SurfaceCache();
    SurfaceCache(const SurfaceCache&) = delete;
    SurfaceCache& operator=(const SurfaceCache&) = delete;

    // The texture's pixels with their colour channels multiplied by the tint's. Valid until the
    // next Trim.
    cairo_surface_t* Get(const std::shared_ptr<Texture2D>& texture, Color tint);
    // Back within the budget; called between frames.
    void Trim();
    size_t bytes() const { return _bytes; }

private:
    struct Entry {
        std::weak_ptr<Texture2D> texture;
        uint64_t revision{0};
        cairo_surface_t* surface{nullptr};
        size_t bytes{0};
        uint64_t lastUse{0};
    };
    using Key = std::pair<const Texture2D*, uint32_t>;

    void Drop(std::map<Key, Entry>::iterator it);

    size_t _budget;
    size_t _bytes{0};
    uint64_t _clock{0};
    std::map<Key, Entry> _entries;
};

} // namespace engine
