#include "engine/ui/LayoutRebuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
struct RebuildSchedule {
    Connection hook;
};

void Collect(GameObject* go, std::vector<Ref<Component>>& out)
{
    if (!go->activeInHierarchy())
        return;
    for (Component* c : go->components())
        if (c->isActiveAndEnabled() && (dynamic_cast<ILayoutController*>(c) || dynamic_cast<ILayoutElement*>(c)))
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
                Engine::Guard(ref.Get(), [&] { horizontal ? c->SetLayoutHorizontal() : c->SetLayoutVertical(); });
    };
    calc(true);
    set(true);
    calc(false);
    set(false);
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
    std::vector<Ref<Component>> preorder;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            Collect(root, preorder);
    Run(preorder);
}

void LayoutRebuilder::EnsureScheduled()
{
    Engine* e = Engine::Current();
    if (!e)
        return;
    auto& s = e->Extension<RebuildSchedule>();
    if (!s.hook.IsConnected())
        s.hook = e->AddFrameHook(FramePhase::AfterLateUpdate, [] { RebuildDirty(); });
}

} // namespace engine
