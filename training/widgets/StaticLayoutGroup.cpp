/*
 * Reports and applies a layout in which the children overlap: both axes go through the same two
 * helpers, with 0 for horizontal and 1 for vertical. The input passes measure, the set passes
 * place.
 */
#include "training/widgets/StaticLayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void StaticLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    InputForAxis(0);
}

void StaticLayoutGroup::CalculateLayoutInputVertical()
{
    InputForAxis(1);
}

void StaticLayoutGroup::SetLayoutHorizontal()
{
    LayoutAlongAxis(0);
}

void StaticLayoutGroup::SetLayoutVertical()
{
    LayoutAlongAxis(1);
}

void StaticLayoutGroup::InputForAxis(int axis)
{
    const float pad =
        axis == 0 ? static_cast<float>(padding().horizontal()) : static_cast<float>(padding().vertical());
    float min = 0;
    float preferred = 0;
    // The largest child decides, not the sum, since the children share the area: preferred widths
    // of 100 and 150 with 20 of horizontal padding give 170.
    for (auto* child : rectChildren()) {
        min = std::max(min, engine::LayoutUtility::GetMinSize(child, axis));
        preferred = std::max(preferred, engine::LayoutUtility::GetPreferredSize(child, axis));
    }
    SetLayoutInputForAxis(min + pad, preferred + pad, -1, axis);
}

void StaticLayoutGroup::LayoutAlongAxis(int axis)
{
    auto* rect = rectTransform();
    if (!rect)
        return;
    const float pad =
        axis == 0 ? static_cast<float>(padding().horizontal()) : static_cast<float>(padding().vertical());
    // Every child gets the same start and size, whatever it asked for: a width of 400 with 20 of
    // padding gives each 380.
    const float size = (axis == 0 ? rect->rect().width : rect->rect().height) - pad;
    const float start = GetStartOffset(axis, 0);
    for (auto* child : rectChildren())
        SetChildAlongAxis(child, axis, start, size);
}
