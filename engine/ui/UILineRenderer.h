#pragma once

#include "engine/Vector2.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

// A polyline in the rectangle's local space; drawn headless only as its points.
class UILineRenderer : public Graphic {
public:
    const std::vector<Vector2>& points() const { return _points; }
    void SetPoints(std::vector<Vector2> p) { _points = std::move(p); }
    float lineThickness() const { return _thickness; }
    void SetLineThickness(float t) { _thickness = t; }

    // A line takes no touches.
    bool Raycast(Vector2) const override { return false; }

private:
    std::vector<Vector2> _points;
    float _thickness{2};
};

} // namespace engine
