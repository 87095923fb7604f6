#pragma once

#include <algorithm>

namespace engine {

// A rectangle of whole device pixels, x right and y down from the frame's upper-left corner;
// x1 and y1 lie just past it.
struct PixelRect {
    int x0{0}, y0{0}, x1{0}, y1{0};

    constexpr bool empty() const { return x1 <= x0 || y1 <= y0; }
    constexpr int width() const { return x1 - x0; }
    constexpr int height() const { return y1 - y0; }
    constexpr long long area() const { return empty() ? 0 : static_cast<long long>(width()) * height(); }
    constexpr PixelRect Intersect(const PixelRect& o) const
    {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr PixelRect Union(const PixelRect& o) const
    {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    constexpr bool Overlaps(const PixelRect& o) const { return !Intersect(o).empty(); }
    constexpr bool operator==(const PixelRect&) const = default;
};

} // namespace engine
