/*
 * Combines the enabled groups from an object up through its ancestors: opacities multiply, while a
 * single group that forbids raycasts or interaction is enough to forbid them. With no group the
 * result is opaque and allowed.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

void CanvasGroup::SetAlpha(float a)
{
    _alpha = std::clamp(a, 0.0f, 1.0f);
}

namespace {
template <class F> void ForEachGroup(const GameObject* go, F&& f)
{
    for (const GameObject* o = go; o; o = o->parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            f(*g);
            // The stop takes effect after the whole object is visited, so other enabled groups
            // beside the ignoring one still count.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop)
            return;
    }
}
} // namespace

float CanvasGroup::GroupAlpha(const GameObject* go)
{
    float a = 1;
    // Groups at 0.5 on the object and 0.5 on its parent give 0.25.
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go)
{
    bool allow = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { allow = allow && g.blocksRaycasts(); });
    return allow;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go)
{
    bool allow = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { allow = allow && g.interactable(); });
    return allow;
}

} // namespace engine
