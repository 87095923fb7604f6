#pragma once

#include "engine/LayoutChange.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column with spacing. With child size control on, children take sizes
// between their minimum and preferred, plus a share of the surplus by flexible size (force
// expand counts every child as at least 1 flexible); otherwise they keep their sizes.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float s)
    {
        _spacing = s;
        NoteLayoutChange();
    }
    bool childForceExpandWidth() const { return _forceExpand[0]; }
    void SetChildForceExpandWidth(bool v)
    {
        _forceExpand[0] = v;
        NoteLayoutChange();
    }
    bool childForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildForceExpandHeight(bool v)
    {
        _forceExpand[1] = v;
        NoteLayoutChange();
    }
    bool childControlWidth() const { return _control[0]; }
    void SetChildControlWidth(bool v)
    {
        _control[0] = v;
        NoteLayoutChange();
    }
    bool childControlHeight() const { return _control[1]; }
    void SetChildControlHeight(bool v)
    {
        _control[1] = v;
        NoteLayoutChange();
    }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    float _spacing{0};
    bool _forceExpand[2]{true, true};
    bool _control[2]{false, false};
};

} // namespace engine
