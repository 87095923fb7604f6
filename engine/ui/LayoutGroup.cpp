/*
 * Shared groundwork for layout groups: it collects the children to lay out, stores the totals a
 * subclass computes, and turns offsets from the left or top edge into anchors, sizes and
 * positions. The horizontal input pass must run first, since it refills the child list that later
 * passes read.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const
{
    return transform() ? transform()->AsRect() : nullptr;
}

void LayoutGroup::OnEnable()
{
    // A subclass that overrides OnEnable must call this one, or the per-frame rebuild never
    // reaches the group.
    LayoutRebuilder::Register(this, this);
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    _rectChildren.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* rt = transform()->GetChild(i)->AsRect();
        if (!rt || !rt->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(rt))
            continue;
        _rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const
{
    // The value counts row by row, three to a row: 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 =
    // 1, so 0.5 down.
    int a = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    auto* rt = rectTransform();
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    // Width 200, padding 10 on both sides and content 100 leave 80; centred, the content starts at
    // 10 + 40 = 50. Content too large makes this negative, and centring then moves the start back
    // by half the overflow.
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const
{
    if (!child)
        return;
    const Vector2 oldMin = child->anchorMin(), oldMax = child->anchorMax();
    Vector2 amin = oldMin, amax = oldMax;
    if (axis == 0) {
        amin.x = amax.x = 0;
    } else {
        amin.y = amax.y = 1;
    }
    const Vector2 oldSize = child->sizeDelta();
    Vector2 sd = oldSize;
    if (size >= 0)
        (axis == 0 ? sd.x : sd.y) = size;
    else
        size = axis == 0 ? sd.x : sd.y;
    const Vector2 oldPosition = child->anchoredPosition();
    Vector2 ap = oldPosition;
    Vector2 pivot = child->pivot();
    // Vertical positions count down from the top anchor, hence the signs: pos 30, size 40 and
    // pivot 0.5 give x = 50 but y = -50.
    if (axis == 0)
        ap.x = pos + size * pivot.x;
    else
        ap.y = -pos - size * (1 - pivot.y);
    // A child already in place is left alone: each change reflows its whole subtree, and a
    // settled layout is laid out again every frame.
    if (amin != oldMin || amax != oldMax)
        child->SetAnchors(amin, amax);
    if (sd != oldSize)
        child->SetSizeDelta(sd);
    if (ap != oldPosition)
        child->SetAnchoredPosition(ap);
}

void LayoutGroup::Rebuild()
{
    if (auto* rt = rectTransform())
        LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

} // namespace engine
