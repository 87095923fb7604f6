/*
 * Gives each child the full padded area of the holder and, on request, pushes out the last child
 * when there is more than one. The layout passes for width and height share two methods that take
 * the axis, 0 for width and 1 for height. Pushing out is no part of those passes and removes one
 * child a call.
 */
#include "minigames/games/fillblank/ReplacementLayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {

float PaddingOf(const engine::RectOffset& padding, int axis)
{
    return static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
}

} // namespace

void ReplacementLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateLayoutInputForAxis(0);
}

void ReplacementLayoutGroup::CalculateLayoutInputVertical()
{
    CalculateLayoutInputForAxis(1);
}

void ReplacementLayoutGroup::SetLayoutHorizontal()
{
    SetLayoutAlongAxis(0);
}

void ReplacementLayoutGroup::SetLayoutVertical()
{
    SetLayoutAlongAxis(1);
}

void ReplacementLayoutGroup::CalculateLayoutInputForAxis(int axis)
{
    const float p = PaddingOf(padding(), axis);
    float min = 0;
    float preferred = 0;
    for (auto* child : rectChildren()) {
        // Children lie on top of each other, so the largest counts and not the sum: minimums of 50
        // and 80 with 8 of padding give 88.
        min = std::max(min, engine::LayoutUtility::GetMinSize(child, axis));
        preferred = std::max(preferred, engine::LayoutUtility::GetPreferredSize(child, axis));
    }
    SetLayoutInputForAxis(min + p, preferred + p, -1, axis);
}

void ReplacementLayoutGroup::SetLayoutAlongAxis(int axis)
{
    auto* rt = rectTransform();
    if (!rt)
        return;
    // A width of 280 with 4 of padding on each side leaves 272 for the child.
    const float size = (axis == 0 ? rt->rect().width : rt->rect().height) - PaddingOf(padding(), axis);
    const float start = GetStartOffset(axis, 0);
    for (auto* child : rectChildren())
        SetChildAlongAxis(child, axis, start, size);
}

void ReplacementLayoutGroup::OnNewChildrenInLayout()
{
    const int children = transform()->childCount();
    // With one child or none, nothing has been replaced and no event is raised.
    if (children <= 1)
        return;
    auto* last = dynamic_cast<engine::RectTransform*>(transform()->GetChild(children - 1));
    if (!last)
        return;
    // The child is detached before the event, so a handler gets a chip that no longer counts as
    // this holder's and can give it a new parent at once.
    last->SetParent(nullptr, false);
    OnReplacedEvent.Raise(last);
}
