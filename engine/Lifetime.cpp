/*
 * Free functions that create and destroy scene objects by forwarding to the current engine. Apart
 * from access to the instantiation signal, they do nothing when no engine is current.
 */
#include "engine/Lifetime.h"

#include "engine/Engine.h"

namespace engine {

namespace {
struct InstantiateHooks {
    Signal<GameObject*> instantiated;
};
} // namespace

void Destroy(Object* target, float delaySeconds)
{
    if (Engine* e = Engine::Current())
        e->DestroyDeferred(target, delaySeconds);
}

void DestroyImmediate(Object* target)
{
    Engine* e = Engine::Current();
    if (!e || !target || !target->IsAlive())
        return;
    if (auto* go = dynamic_cast<GameObject*>(target))
        e->DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(target))
        e->DestroyComponentNow(c);
}

void DontDestroyOnLoad(Object* target)
{
    Engine* e = Engine::Current();
    if (!e || !target)
        return;
    // A component stands for the object it sits on, so that object is what gets kept.
    if (auto* c = dynamic_cast<Component*>(target))
        e->KeepAcrossLoads(c->gameObject());
    else if (auto* go = dynamic_cast<GameObject*>(target))
        e->KeepAcrossLoads(go);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent)
{
    Engine* e = Engine::Current();
    if (!e || !prefab)
        return nullptr;
    GameObject* root = nullptr;
    {
        // The scope spans both the factory and the listeners, so components added by a listener
        // belong to the same construction batch.
        Engine::ConstructionScope scope(*e);
        Engine::Guard(nullptr, [&] { root = prefab.factory()(parent); });
        if (root && root->IsAlive())
            Engine::Guard(nullptr, [&] { e->Extension<InstantiateHooks>().instantiated.Emit(root); });
    }
    // Checked again after the scope has closed, because callbacks may have destroyed the copy by
    // then; callers get null instead of a dead object.
    return root && root->IsAlive() ? root : nullptr;
}

// The signal is held by the current engine, so one must exist before subscribing.
Signal<GameObject*>& Instantiated()
{
    return Engine::Current()->Extension<InstantiateHooks>().instantiated;
}

} // namespace engine
