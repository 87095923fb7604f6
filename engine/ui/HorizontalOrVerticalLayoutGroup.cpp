/*
 * Sizes and places children in a line, for rows and columns alike, with isVertical telling which
 * axis the line runs along. CalcAlongAxis turns the children's sizes into totals for the group,
 * and SetChildrenAlongAxis later reads those totals back to share out the real size. The totals
 * must therefore be computed for an axis before children are placed on it. Both steps get their
 * figures from GetChildSizes, so they agree on each child.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const
{
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so its slot can grow by flexible size but not shrink.
    if (!_control[axis]) {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (_forceExpand[axis])
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis crosses the line: horizontal for a column, vertical for a row. Sizes then
    // take the largest child instead of adding up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after every child, and the last one has no neighbour to be spaced
    // from.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    auto* rt = rectTransform();
    if (!rt)
        return;
    float size = axis == 0 ? rt->rect().width : rt->rect().height;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
        for (RectTransform* child : rectChildren()) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at their preferred size, and
            // neither goes below the minimum. With 200 inside, a child preferring 80 gets 80, or
            // 200 if flexible. The inner max keeps the upper bound from falling below the lower,
            // which std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (_control[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float totalPreferred = GetTotalPreferredSize(axis), totalMin = GetTotalMinSize(axis);
    float totalFlexible = GetTotalFlexibleSize(axis);
    float itemFlexibleMultiplier = 0;
    // The preferred total already includes padding and spacing. Any surplus is either split by
    // flexible weight (90 over weights 1 and 2 gives 30 and 60) or, with no weights, left around
    // the line by alignment. GetStartOffset adds padding itself, hence the subtraction.
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred -
                                           static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical()));
        else
            itemFlexibleMultiplier = surplus / totalFlexible;
    }
    // How far each child gets from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5. Equal totals would divide by zero, so they keep 0.
    float minMaxLerp = 0;
    if (totalMin != totalPreferred)
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
        if (_control[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
        }
        pos += childSize + _spacing;
    }
}

} // namespace engine
