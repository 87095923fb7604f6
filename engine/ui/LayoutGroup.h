#pragma once

#include "engine/Component.h"
#include "engine/LayoutChange.h"
#include "engine/Vector2.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {

class RectTransform;

// Base of the layout groups, and of custom ones: places the laid-out children (active, not
// ignoring layout) inside the rectangle less the padding. A subclass computes its sizes per axis
// (CalculateLayoutInput*, ending in SetLayoutInputForAxis) and places children
// (SetLayout*, with GetStartOffset and SetChildAlongAxis). Axis 0 is horizontal, 1 vertical;
// positions along an axis are measured from the left or the top edge.
//
// Layouts are rebuilt once per frame after LateUpdate, on Canvas::ForceUpdateCanvases and on
// LayoutRebuilder::ForceRebuildLayoutImmediate: inputs bottom-up, then placement top-down,
// the horizontal pass before the vertical one.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    const RectOffset& padding() const { return _padding; }
    void SetPadding(RectOffset p)
    {
        _padding = p;
        NoteLayoutChange();
    }
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a)
    {
        _childAlignment = a;
        NoteLayoutChange();
    }

    // Collects the children; subclasses call it first.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    void SetLayoutHorizontal() override = 0;
    void SetLayoutVertical() override = 0;

    float minWidth() const override { return GetTotalMinSize(0); }
    float preferredWidth() const override { return GetTotalPreferredSize(0); }
    float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
    float minHeight() const override { return GetTotalMinSize(1); }
    float preferredHeight() const override { return GetTotalPreferredSize(1); }
    float flexibleHeight() const override { return GetTotalFlexibleSize(1); }

    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }
    RectTransform* rectTransform() const;

    // Lays out this group (and the groups below) now.
    void Rebuild();

protected:
    void OnEnable() override;

    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where content of the given size starts along the axis, after padding and alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child at the top-left and places it; a negative size keeps the child's size.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1) const;

private:
    RectOffset _padding;
    TextAnchor _childAlignment{TextAnchor::UpperLeft};
    std::vector<RectTransform*> _rectChildren;
    float _totalMin[2]{0, 0};
    float _totalPreferred[2]{0, 0};
    float _totalFlexible[2]{0, 0};
};

} // namespace engine
