/*
 * Answers layout size queries for one rectangle by scanning the components of its object. The size
 * queries hand a getter to a shared fold, reading widths for axis 0 and heights for any other
 * value. Nothing is cached, so a result holds only until a component changes.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// A negative value is skipped before its priority counts, so an element without an opinion cannot
// hide a lower one: priority 5 with -1 beside priority 0 with 40 and 60 gives 60.
template <class F> float Combined(const RectTransform* rt, F&& get, float fallback)
{
    if (!rt)
        return fallback;
    float best = fallback;
    int bestPriority = -1000000;
    bool any = false;
    for (Component* c : rt->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !c->isActiveAndEnabled())
            continue;
        float v = get(*e);
        if (v < 0)
            continue;
        int p = e->layoutPriority();
        if (!any || p > bestPriority) {
            best = v;
            bestPriority = p;
            any = true;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}
} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis)
{
    return axis == 0 ? Combined(rt, [](ILayoutElement& e) { return e.minWidth(); }, 0)
                     : Combined(rt, [](ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis)
{
    float pref = axis == 0 ? Combined(rt, [](ILayoutElement& e) { return e.preferredWidth(); }, 0)
                           : Combined(rt, [](ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // The two sizes may come from different components: minimum 50 with preferred 30 gives 50.
    return std::max(GetMinSize(rt, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis)
{
    return axis == 0 ? Combined(rt, [](ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : Combined(rt, [](ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rt)
{
    // Without a rectangle there is nothing to place.
    if (!rt)
        return true;
    for (Component* c : rt->gameObject()->components())
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(c); i && c->isActiveAndEnabled() && i->ignoreLayout())
            return true;
    return false;
}

} // namespace engine
