#pragma once

#include "engine/rx/Event.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
class RectTransform;
}

// The layout of a place that holds one chip: every child covers the padded area. When a second
// chip has arrived (it comes first among the children), OnNewChildrenInLayout pushes out the last
// child, leaving it without a parent, and reports it so that the game can put it where the new
// chip came from.
class ReplacementLayoutGroup : public engine::LayoutGroup {
public:
    using UIReplacementEvent = engine::rx::Event<engine::RectTransform*>;

    UIReplacementEvent OnReplacedEvent;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void CalculateLayoutInputForAxis(int axis);
    void SetLayoutAlongAxis(int axis);
    void OnNewChildrenInLayout();
};
