/*
 * Answers a graphic's questions about its surroundings: its rectangle, its canvas, its visible
 * alpha and whether a point hits it.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const
{
    return transform() ? transform()->AsRect() : nullptr;
}

Canvas* Graphic::canvas() const
{
    return gameObject()->GetComponentInParent<Canvas>(true);
}

float Graphic::EffectiveAlpha() const
{
    // A colour alpha of 0.5 under a group alpha of 0.5 gives 0.25.
    return _color.a * CanvasGroup::GroupAlpha(gameObject());
}

bool Graphic::Raycast(Vector2 world) const
{
    auto* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(world);
}

} // namespace engine
