/*
 * Adds to a rectangle's size its difference from a reference rectangle, on the axes that are
 * switched on. Both public overloads only choose the extra width for Resize.
 */
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"

#include "engine/GameObject.h"

void ResizeByReferencedRectTransform::ForceUpdateSize(bool attachedIcon)
{
    Resize(attachedIcon ? 117.0f : 0.0f);
}

void ResizeByReferencedRectTransform::ForceUpdateSize(float allign)
{
    Resize(allign);
}

void ResizeByReferencedRectTransform::Resize(float extraWidth)
{
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    auto* reference = _referencedRectTransform.Get();
    if (!own || !reference)
        return;
    _currentDeltaWidth = extraWidth;
    _sizeDeltaOffset = reference->sizeDelta() - own->sizeDelta();
    // Own width 100, reference 160 and extra 117 give 100 + 60 + 117 = 277; a repeat finds a
    // difference of -117 and stays at 277.
    auto size = own->sizeDelta();
    // The extra width comes only with a real difference: a fitted rectangle stays as it is.
    if (_referenceWidth && _sizeDeltaOffset.x != 0)
        size.x += _sizeDeltaOffset.x + _currentDeltaWidth;
    if (_referenceHeight && _sizeDeltaOffset.y != 0)
        size.y += _sizeDeltaOffset.y;
    own->SetSizeDelta(size);
}
