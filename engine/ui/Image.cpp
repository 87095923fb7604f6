/*
 * Limits the fill amount and fits the rectangle to the shown sprite.
 */
#include "engine/ui/Image.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float v)
{
    _fillAmount = std::clamp(v, 0.0f, 1.0f);
}

void Image::SetNativeSize()
{
    auto& s = overrideSprite();
    auto* rt = rectTransform();
    if (!s || !rt)
        return;
    // Anchors are joined first so that the size delta alone gives the size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->rect().size());
}

} // namespace engine
