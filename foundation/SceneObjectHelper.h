#pragma once

#include "engine/GameObject.h"
#include "engine/Lifetime.h"

#include <vector>

namespace ZarvoHelper {

// Small helpers for activating scene objects and finding or removing their components.
class SceneObjectHelper {
public:
    static void Enable(engine::Component* component, bool enabled)
    {
        if (component)
            Enable(component->gameObject(), enabled);
    }
    static void Enable(engine::GameObject* object, bool enabled)
    {
        if (object)
            object->SetActive(enabled);
    }
    static void Disable(engine::Component* component) { Enable(component, false); }
    static void Disable(engine::GameObject* object) { Enable(object, false); }

    template <class T> static T* FindComponent(engine::GameObject* object)
    {
        return object ? object->GetComponent<T>() : nullptr;
    }

    // The component's own object first; then active objects up the parent chain.
    template <class T> static T* GetComponentInItselfOrParent(engine::Component* component)
    {
        if (!component)
            return nullptr;
        if (T* own = component->GetComponent<T>())
            return own;
        for (engine::GameObject* o = component->gameObject()->parent(); o; o = o->parent())
            if (o->activeInHierarchy())
                if (T* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }

    // For every object of the loaded scenes, active or not, in hierarchy order: its first T.
    // Collected at the call rather than lazily, so the list stays valid while callers change the scene.
    template <class T> static std::vector<T*> FindComponents()
    {
        std::vector<T*> out;
        for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                Collect(root, out);
        return out;
    }

    // Destroys the object's first T at once, not at the end of the frame.
    template <class T> static void RemoveComponent(engine::GameObject* object)
    {
        if (T* t = FindComponent<T>(object))
            engine::DestroyImmediate(t);
    }

private:
    template <class T> static void Collect(engine::GameObject* object, std::vector<T*>& out)
    {
        if (T* t = object->GetComponent<T>())
            out.push_back(t);
        for (size_t i = 0; i < object->childCount(); ++i)
            Collect(object->child(i), out);
    }
};

} // namespace ZarvoHelper
