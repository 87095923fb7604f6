/*
 * Compares two draw lists and returns the screen rectangles to repaint. Items are matched from
 * both ends of the lists; matched pairs add their areas only if they differ, and everything in
 * between counts as removed or added. Region clips and merges the areas as they arrive.
 */
#include "engine/render/Damage.h"

namespace engine {

namespace {

// Tests identity, not looks: a matched item may still have moved or changed.
bool SameThing(const RenderItem& a, const RenderItem& b)
{
    return a.owner == b.owner && a.part == b.part && a.kind == b.kind;
}

class Region {
public:
    explicit Region(const PixelRect& screen) : _screen(screen) {}

    void Add(PixelRect r)
    {
        r = r.Intersect(_screen);
        if (r.empty())
            return;
        // Overlapping rectangles merge, so each pixel is painted once.
        for (bool merged = true; merged;) {
            // The search restarts after each merge, because the grown rectangle may now overlap
            // one already passed.
            merged = false;
            for (size_t i = 0; i < _rects.size(); ++i)
                if (_rects[i].Overlaps(r)) {
                    r = r.Union(_rects[i]);
                    _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(i));
                    merged = true;
                    break;
                }
        }
        _rects.push_back(r);
        // Too many rectangles collapse into a single one around them all.
        if (_rects.size() > Damage::kMaxRects) {
            PixelRect all;
            for (const PixelRect& each : _rects)
                all = all.Union(each);
            _rects = {all};
        }
    }

    std::vector<PixelRect> Take() { return std::move(_rects); }

private:
    PixelRect _screen;
    std::vector<PixelRect> _rects;
};

} // namespace

std::vector<PixelRect> Damage::Between(const std::vector<RenderItem>& before,
                                       const std::vector<RenderItem>& after, const PixelRect& screen)
{
    Region region(screen);
    const size_t n = before.size(), m = after.size();
    // The same things at the start and at the end keep their order; between them all is new.
    size_t head = 0;
    while (head < n && head < m && SameThing(before[head], after[head]))
        ++head;
    size_t tail = 0;
    // The tail may not reach into the head: going from A, A to A, the head takes one item, the
    // tail none, and the second A counts as removed.
    while (tail < n - head && tail < m - head && SameThing(before[n - 1 - tail], after[m - 1 - tail]))
        ++tail;
    auto changed = [&](const RenderItem& a, const RenderItem& b) {
        if (!(a == b)) {
            // The old area needs repainting too, or a moved item would leave its image behind.
            region.Add(a.clip);
            region.Add(b.clip);
        }
    };
    for (size_t i = 0; i < head; ++i)
        changed(before[i], after[i]);
    for (size_t i = 0; i < tail; ++i)
        changed(before[n - 1 - i], after[m - 1 - i]);
    for (size_t i = head; i < n - tail; ++i)
        region.Add(before[i].clip);
    for (size_t i = head; i < m - tail; ++i)
        region.Add(after[i].clip);
    return region.Take();
}

} // namespace engine
