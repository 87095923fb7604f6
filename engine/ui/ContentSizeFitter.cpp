/*
 * Resizes a rectangle to its minimum or preferred layout size, one axis at a time, after enabling
 * registers the fitter with LayoutRebuilder.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::OnEnable()
{
    LayoutRebuilder::Register(this, this);
}

void ContentSizeFitter::Fit(int axis)
{
    auto* rt = transform() ? transform()->AsRect() : nullptr;
    // An unconstrained axis keeps the size it has, so one axis can be fitted and the other set by
    // hand.
    if (!rt || _fit[axis] == FitMode::Unconstrained)
        return;
    float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

} // namespace engine
