/*
 * Holds layout sizes, a priority and an opt-out flag, and hands them to the layout code through
 * the ILayoutElement and ILayoutIgnorer getters. Every setter stores its value and then calls
 * NoteLayoutChange, even when the value is the same. That call matters because the per-frame
 * rebuild is skipped while layouts are at rest, so a value stored without it could stay unapplied.
 */
#pragma once

#include "engine/Component.h"
#include "engine/LayoutChange.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Sizes set by hand for the parent's layout, or a request to be left out of it.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool v)
    {
        _ignoreLayout = v;
        NoteLayoutChange();
    }
    float minWidth() const override { return _minWidth; }
    void SetMinWidth(float v)
    {
        _minWidth = v;
        NoteLayoutChange();
    }
    float minHeight() const override { return _minHeight; }
    void SetMinHeight(float v)
    {
        _minHeight = v;
        NoteLayoutChange();
    }
    float preferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float v)
    {
        _preferredWidth = v;
        NoteLayoutChange();
    }
    float preferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float v)
    {
        _preferredHeight = v;
        NoteLayoutChange();
    }
    float flexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float v)
    {
        _flexibleWidth = v;
        NoteLayoutChange();
    }
    float flexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float v)
    {
        _flexibleHeight = v;
        NoteLayoutChange();
    }
    int layoutPriority() const override { return _priority; }
    void SetLayoutPriority(int p)
    {
        _priority = p;
        NoteLayoutChange();
    }

private:
    bool _ignoreLayout{false};
    // Sizes start at -1, meaning no opinion; 0 is a real opinion and can override another
    // element's size.
    float _minWidth{-1}, _minHeight{-1};
    float _preferredWidth{-1}, _preferredHeight{-1};
    float _flexibleWidth{-1}, _flexibleHeight{-1};
    // One above the ILayoutElement default of 0, so sizes set here win over those of elements that
    // keep the default.
    int _priority{1};
};

} // namespace engine
