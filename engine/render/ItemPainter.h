#pragma once

#include "engine/render/RenderItem.h"

typedef struct _cairo cairo_t;

namespace engine {

class SurfaceCache;

// Paints one item into a cairo context whose clip holds what may change; it keeps to the item's
// own clip and leaves the context's state as it found it.
class ItemPainter {
public:
    explicit ItemPainter(SurfaceCache& surfaces) : _surfaces(surfaces) {}

    void Paint(cairo_t* cr, const RenderItem& item);

private:
    void PaintImage(cairo_t* cr, const RenderItem& item);
    void PaintTexture(cairo_t* cr, const RenderItem& item);
    void PaintBox(cairo_t* cr, const RenderItem& item);
    void PaintLine(cairo_t* cr, const RenderItem& item);

    SurfaceCache& _surfaces;
};

} // namespace engine
