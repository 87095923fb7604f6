/*
 * Derives the canvas scale from the screen and the reference resolution, and refits the canvas on
 * the same object whenever a setting changes. The canvas calls back into ComputeScaleFactor while
 * fitting.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/GameObject.h"
#include "engine/Application.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetReferenceResolution(Vector2 r)
{
    _referenceResolution = r;
    Refit();
}

void CanvasScaler::SetMatchWidthOrHeight(float m)
{
    _match = std::clamp(m, 0.0f, 1.0f);
    Refit();
}

void CanvasScaler::Refit()
{
    if (auto* c = GetComponent<Canvas>())
        c->FitToScreen();
}

float CanvasScaler::ComputeScaleFactor() const
{
    // A logarithm needs a positive ratio, so an unusable reference means no scaling.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0)
        return 1;
    // Logarithmic blend, so halving one axis and doubling the other cancel out.
    float w = std::log2(static_cast<float>(Screen::width()) / _referenceResolution.x);
    float h = std::log2(static_cast<float>(Screen::height()) / _referenceResolution.y);
    // With a width ratio of 4 and a height ratio of 1, the logarithms are 2 and 0; a match of 0.5
    // gives 2^1 = 2.
    return std::pow(2.0f, w + (h - w) * _match);
}

} // namespace engine
