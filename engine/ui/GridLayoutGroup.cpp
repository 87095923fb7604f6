/*
 * Works out how many columns fit, reports the size the grid wants, and puts child i at column i %
 * cols and row i / cols. The horizontal input pass must run first, since it collects the children
 * that the other passes count. In flexible mode the height and the placement depend on the
 * rectangle's current width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

int GridLayoutGroup::Columns() const
{
    // Both fixed modes return before the width is read. For a fixed row count the division rounds
    // up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    int n = static_cast<int>(rectChildren().size());
    if (_constraint == Constraint::FixedColumnCount)
        return _constraintCount;
    if (_constraint == Constraint::FixedRowCount)
        return std::max(1, (n + _constraintCount - 1) / _constraintCount);
    auto* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    // n columns have n - 1 gaps, so one extra spacing makes the division exact: width 320, cells
    // of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding error from losing a
    // column.
    float inner = width - static_cast<float>(padding().horizontal()) + _spacing.x + 0.001f;
    return std::max(1, static_cast<int>(std::floor(inner / (_cellSize.x + _spacing.x))));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren().size());
    // The width may not be settled yet, so a flexible grid asks for a nearly square shape: 7
    // children prefer 3 columns.
    int cols = _constraint == Constraint::Flexible ? std::max(1, static_cast<int>(std::ceil(std::sqrt(n))))
                                                    : std::max(1, std::min(Columns(), std::max(n, 1)));
    float pref = static_cast<float>(padding().horizontal()) + static_cast<float>(cols) * (_cellSize.x + _spacing.x) - _spacing.x;
    float min = static_cast<float>(padding().horizontal()) + _cellSize.x;
    SetLayoutInputForAxis(min, std::max(min, pref), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    int n = static_cast<int>(rectChildren().size());
    int cols = Columns();
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    float h = static_cast<float>(padding().vertical()) + static_cast<float>(rows) * (_cellSize.y + _spacing.y) -
              (rows > 0 ? _spacing.y : 0);
    SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::Place(int axis)
{
    int n = static_cast<int>(rectChildren().size());
    if (n == 0)
        return;
    // Capped at the child count so that alignment measures the columns in use, not empty ones.
    int cols = std::min(Columns(), n);
    int rows = (n + cols - 1) / cols;
    float usedWidth = static_cast<float>(cols) * (_cellSize.x + _spacing.x) - _spacing.x;
    float usedHeight = static_cast<float>(rows) * (_cellSize.y + _spacing.y) - _spacing.y;
    float start = axis == 0 ? GetStartOffset(0, usedWidth) : GetStartOffset(1, usedHeight);
    for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        if (axis == 0)
            SetChildAlongAxis(rectChildren()[static_cast<size_t>(i)], 0,
                              start + static_cast<float>(col) * (_cellSize.x + _spacing.x), _cellSize.x);
        else
            SetChildAlongAxis(rectChildren()[static_cast<size_t>(i)], 1,
                              start + static_cast<float>(row) * (_cellSize.y + _spacing.y), _cellSize.y);
    }
}

} // namespace engine
