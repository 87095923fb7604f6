/*
 * Turns screen points into world points, then into a rectangle's local space, and tests
 * containment there. Each conversion builds on the one before, so the choice between camera and
 * plain pixels is made in one place, ScreenPointToWorldPoint.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool UsesCamera(const RectTransform& rt)
{
    auto* canvas = rt.gameObject()->GetComponentInParent<Canvas>(true);
    // The root canvas's mode decides, so the mode of a nested canvas has no say.
    return !canvas || canvas->rootCanvas()->renderMode() == RenderMode::WorldSpace;
}
} // namespace

Vector3 RectTransformUtility::ScreenPointToWorldPoint(const RectTransform& rt, Vector2 screenPoint,
                                                      const Camera* camera)
{
    if (camera && UsesCamera(rt))
        return camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    return {screenPoint.x, screenPoint.y, 0};
}

Vector2 RectTransformUtility::ScreenPointToLocalPoint(const RectTransform& rt, Vector2 screenPoint,
                                                      const Camera* camera)
{
    Vector3 local = rt.InverseTransformPoint(ScreenPointToWorldPoint(rt, screenPoint, camera));
    return {local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint,
                                                        const Camera* camera)
{
    // Both sides are in the rectangle's local space, so the inverse transform has already dealt
    // with its position and scale. A null rectangle contains nothing.
    return rt && rt->rect().Contains(ScreenPointToLocalPoint(*rt, screenPoint, camera));
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world)
{
    if (!camera)
        return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

} // namespace engine
