#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {

// Delivery of UI events to handler components.
class ExecuteEvents {
public:
    // Calls fn on each enabled component of the object implementing H; true when there was one.
    template <class H, class... P, class... A> static bool Execute(GameObject* go, void (H::*fn)(P...), A&&... args)
    {
        if (!go)
            return false;
        std::vector<std::pair<Ref<Component>, H*>> handlers;
        for (Component* c : go->components())
            if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled())
                handlers.emplace_back(Ref<Component>(c), h);
        for (auto& [ref, h] : handlers)
            if (ref)
                Engine::Guard(ref.Get(), [&, h = h] { (h->*fn)(args...); });
        return !handlers.empty();
    }

    template <class H> static bool CanHandle(const GameObject* go)
    {
        if (!go)
            return false;
        for (Component* c : go->components())
            if (dynamic_cast<H*>(c) && c->isActiveAndEnabled())
                return true;
        return false;
    }

    // The object itself or its nearest ancestor that handles H.
    template <class H> static GameObject* GetEventHandler(GameObject* go)
    {
        for (GameObject* o = go; o; o = o->parent())
            if (CanHandle<H>(o))
                return o;
        return nullptr;
    }

    // Delivers to GetEventHandler's object; returns it (none when nobody handles H).
    template <class H, class... P, class... A>
    static GameObject* ExecuteHierarchy(GameObject* go, void (H::*fn)(P...), A&&... args)
    {
        GameObject* target = GetEventHandler<H>(go);
        Execute(target, fn, args...);
        return target;
    }
};

} // namespace engine
