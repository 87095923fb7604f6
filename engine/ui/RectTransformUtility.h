#pragma once

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Screen points against UI rectangles. Under a screen-space canvas (either mode) world units are
// screen pixels, so the camera is only consulted for world-space canvases and for objects under
// no canvas; a missing camera there maps screen pixels to world units one to one.
class RectTransformUtility {
public:
    static Vector3 ScreenPointToWorldPoint(const RectTransform&, Vector2 screenPoint, const Camera*);
    // The point in the rectangle's local space (its pivot is the origin).
    static Vector2 ScreenPointToLocalPoint(const RectTransform&, Vector2 screenPoint, const Camera*);
    static bool RectangleContainsScreenPoint(const RectTransform*, Vector2 screenPoint, const Camera*);
    static Vector2 WorldToScreenPoint(const Camera*, const Vector3& world);
};

} // namespace engine
