#pragma once

namespace engine {

class RectTransform;

// A rectangle's layout sizes, combined over its enabled layout elements: the highest priority
// with an opinion wins, ties take the largest; none gives 0 (flexible: 0). The preferred size is
// at least the minimum.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform*, int axis);
    static float GetPreferredSize(const RectTransform*, int axis);
    static float GetFlexibleSize(const RectTransform*, int axis);
    static float GetMinWidth(const RectTransform* rt) { return GetMinSize(rt, 0); }
    static float GetPreferredWidth(const RectTransform* rt) { return GetPreferredSize(rt, 0); }
    static float GetMinHeight(const RectTransform* rt) { return GetMinSize(rt, 1); }
    static float GetPreferredHeight(const RectTransform* rt) { return GetPreferredSize(rt, 1); }
    // True when an enabled component of the object asks to be left out of its parent's layout.
    static bool IgnoresLayout(const RectTransform*);
};

} // namespace engine
