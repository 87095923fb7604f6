/*
 * Bends a flat text label round a circle: Update keeps the label as wide as its arc, and
 * BuildQuads moves the laid-out vertices onto the circle. Both rely on circumference(), which
 * caches its result.
 */
#include "training/widgets/CurvedText2.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <cmath>

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kFloor = 0.001f;
} // namespace

float CurvedText2::circumference() const
{
    if (_radius != radius || _scaleFactor != scaleFactor) {
        _radius = radius;
        _scaleFactor = scaleFactor;
        _circumference = radius * kTwoPi * scaleFactor;
    }
    return _circumference;
}

void CurvedText2::Update()
{
    if (radius <= 0)
        radius = kFloor;
    if (scaleFactor <= 0)
        scaleFactor = kFloor;
    if (auto* rect = rectTransform())
        rect->SetSizeDelta({circumference() * wrapAngle / 360.0f, rect->sizeDelta().y});
}

void CurvedText2::BuildQuads(engine::VertexHelper& vh) const
{
    Text::BuildQuads(vh);
    const float around = circumference();
    if (around <= 0)
        return;
    std::vector<engine::UIVertex> stream;
    vh.GetUIVertexStream(stream);
    const float r = radius * scaleFactor;
    for (auto& v : stream) {
        // x becomes an angle from the top and y a distance beyond the radius. With radius 0.5 and
        // scale 100, r is 50 and around about 314.16, so x 78.54, y 0 turns 90 degrees and lands
        // at (50, -50).
        const float a = (360.0f * v.position.x / around) * kTwoPi / 360.0f;
        const float out = v.position.y + r;
        v.position = {std::sin(a) * out, std::cos(a) * out - r, 0};
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}
