/*
 * Holds the settings of a grid layout and splits its placement by axis. The setters store the new
 * value before they note a layout change. Both layout calls go through Place, which takes the axis
 * as its argument.
 */
#pragma once

#include "engine/LayoutChange.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return _cellSize; }
    void SetCellSize(Vector2 s)
    {
        _cellSize = s;
        NoteLayoutChange();
    }
    Vector2 spacing() const { return _spacing; }
    void SetSpacing(Vector2 s)
    {
        _spacing = s;
        NoteLayoutChange();
    }
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint c)
    {
        _constraint = c;
        NoteLayoutChange();
    }
    int constraintCount() const { return _constraintCount; }
    void SetConstraintCount(int n)
    {
        // Counts of 0 and -3 both store 1; with the default of 2, the field is therefore never
        // below 1.
        _constraintCount = n < 1 ? 1 : n;
        NoteLayoutChange();
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Axis 0 is horizontal and 1 vertical.
    void SetLayoutHorizontal() override { Place(0); }
    void SetLayoutVertical() override { Place(1); }

private:
    int Columns() const;
    void Place(int axis);

    Vector2 _cellSize{100, 100};
    Vector2 _spacing{};
    Constraint _constraint{Constraint::Flexible};
    int _constraintCount{2};
};

} // namespace engine
