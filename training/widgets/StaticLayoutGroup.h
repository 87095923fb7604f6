#pragma once

#include "engine/ui/LayoutGroup.h"

// A layout group that lays every child over the same area: the padded rectangle, placed by the
// child alignment for a required size of 0.
class StaticLayoutGroup : public engine::LayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void InputForAxis(int axis);
    void LayoutAlongAxis(int axis);
};
