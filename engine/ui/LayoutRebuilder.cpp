#include "engine/ui/LayoutRebuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// The engine's layout controllers, in no order; the dead are dropped as the rebuild meets them.
struct RebuildSchedule {
    struct Entry {
        Ref<Component> component;
        ILayoutController* controller;
        ILayoutElement* element; // a group's inputs; null for a fitter
        std::vector<int> order;  // its place in the hierarchy, made for each rebuild
    };
    Connection hook;
    std::vector<Entry> entries;
    // The entries' life tokens: an entry holds its token, so a component made where a dead one
    // was is never taken for it.
    std::unordered_set<const LifeToken*> listed;
    std::vector<Entry*> active;
    // The engine's layout revision after the last rebuild, and whether that rebuild moved
    // nothing: then the layouts are at rest until the revision moves again.
    uint64_t revision{0};
    bool atRest{false};
};

void Collect(GameObject* go, std::vector<Ref<Component>>& out)
{
    if (!go->activeInHierarchy())
        return;
    for (Component* c : go->components())
        if (c->isActiveAndEnabled() &&
            (dynamic_cast<ILayoutController*>(c) || dynamic_cast<ILayoutElement*>(c)))
            out.emplace_back(c);
    for (size_t i = 0; i < go->childCount(); ++i)
        Collect(go->child(i), out);
}

void Run(std::vector<Ref<Component>>& preorder)
{
    auto calc = [&](bool horizontal) {
        for (auto it = preorder.rbegin(); it != preorder.rend(); ++it)
            if (auto* e = dynamic_cast<ILayoutElement*>(it->Get()))
                Engine::Guard(it->Get(), [&] {
                    horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
                });
    };
    auto set = [&](bool horizontal) {
        for (auto& ref : preorder)
            if (auto* c = dynamic_cast<ILayoutController*>(ref.Get()))
                Engine::Guard(ref.Get(),
                              [&] { horizontal ? c->SetLayoutHorizontal() : c->SetLayoutVertical(); });
    };
    calc(true);
    set(true);
    calc(false);
    set(false);
}

// The place of an object in a walk of the loaded scenes, each parent before its children:
// the scene's, then the sibling index of each object from the root down. Empty when the object
// is in no loaded scene.
void PlaceInHierarchy(GameObject* go, const std::vector<Scene*>& scenes, std::vector<int>& out)
{
    out.clear();
    GameObject* root = go;
    for (GameObject* o = go; o; o = o->parent()) {
        out.push_back(o->transform()->GetSiblingIndex());
        root = o;
    }
    auto scene = std::find(scenes.begin(), scenes.end(), root->scene());
    if (scene == scenes.end()) {
        out.clear();
        return;
    }
    out.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(out.begin(), out.end());
}

// Of two components of one object, whether `a` comes first.
bool ComesFirst(const Component* a, const Component* b)
{
    for (const Component* c : a->gameObject()->components()) {
        if (c == a)
            return true;
        if (c == b)
            return false;
    }
    return false;
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root)
{
    if (!root)
        return;
    std::vector<Ref<Component>> preorder;
    Collect(root->gameObject(), preorder);
    Run(preorder);
}

void LayoutRebuilder::RebuildDirty()
{
    Engine* e = Engine::Current();
    if (!e)
        return;
    auto& s = e->Extension<RebuildSchedule>();
    const uint64_t revision = e->layoutRevision();
    if (s.atRest && revision == s.revision)
        return;
    std::erase_if(s.entries, [&](const RebuildSchedule::Entry& entry) {
        if (entry.component.Get())
            return false;
        s.listed.erase(entry.component.lifeToken().get());
        return true;
    });

    // The passes in the order a walk of the hierarchy meets the controllers: inputs from the
    // deepest up, placement from the top down, components of one object in their order.
    const std::vector<Scene*> scenes = SceneManager::LoadedScenes();
    s.active.clear();
    for (auto& entry : s.entries) {
        Component* c = entry.component.Get();
        if (!c->isActiveAndEnabled())
            continue;
        PlaceInHierarchy(c->gameObject(), scenes, entry.order);
        if (!entry.order.empty())
            s.active.push_back(&entry);
    }
    std::sort(s.active.begin(), s.active.end(),
              [](const RebuildSchedule::Entry* a, const RebuildSchedule::Entry* b) {
                  if (a->order != b->order)
                      return a->order < b->order;
                  return ComesFirst(a->component.Get(), b->component.Get());
              });
    // Kept as handles: a pass may destroy what a later one would reach.
    std::vector<Ref<Component>> refs;
    std::vector<ILayoutController*> controllers;
    std::vector<ILayoutElement*> elements;
    for (const auto* entry : s.active) {
        refs.push_back(entry->component);
        controllers.push_back(entry->controller);
        elements.push_back(entry->element);
    }
    auto calc = [&](bool horizontal) {
        for (size_t i = refs.size(); i-- > 0;)
            if (Component* c = refs[i].Get(); c && elements[i])
                Engine::Guard(c, [&] {
                    horizontal ? elements[i]->CalculateLayoutInputHorizontal()
                               : elements[i]->CalculateLayoutInputVertical();
                });
    };
    auto set = [&](bool horizontal) {
        for (size_t i = 0; i < refs.size(); ++i)
            if (Component* c = refs[i].Get())
                Engine::Guard(c, [&] {
                    horizontal ? controllers[i]->SetLayoutHorizontal() : controllers[i]->SetLayoutVertical();
                });
    };
    calc(true);
    set(true);
    calc(false);
    set(false);
    s.atRest = e->layoutRevision() == revision;
    s.revision = e->layoutRevision();
}

void LayoutRebuilder::Register(Component* controller, ILayoutController* as)
{
    Engine* e = Engine::Current();
    if (!e || !controller)
        return;
    auto& s = e->Extension<RebuildSchedule>();
    if (!s.hook.IsConnected())
        s.hook = e->AddFrameHook(FramePhase::AfterLateUpdate, [] { RebuildDirty(); });
    if (!s.listed.insert(controller->lifeToken().get()).second)
        return;
    s.entries.push_back({Ref<Component>(controller), as, dynamic_cast<ILayoutElement*>(controller), {}});
}

} // namespace engine
