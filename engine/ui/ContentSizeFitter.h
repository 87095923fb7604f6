/*
 * Holds one fit mode per axis and resizes the rectangle when the layout calls arrive. The setters
 * store a mode and note a layout change, while the resizing itself is left to Fit.
 */
#pragma once

#include "engine/Component.h"
#include "engine/LayoutChange.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Sizes its own rectangle to its layout sizes (minimum or preferred) per axis.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return _fit[0]; }
    void SetHorizontalFit(FitMode m)
    {
        _fit[0] = m;
        NoteLayoutChange();
    }
    FitMode verticalFit() const { return _fit[1]; }
    void SetVerticalFit(FitMode m)
    {
        _fit[1] = m;
        NoteLayoutChange();
    }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void OnEnable() override;

private:
    void Fit(int axis);

    // Index 0 is horizontal and 1 vertical, matching the axis passed to Fit.
    FitMode _fit[2]{FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace engine
