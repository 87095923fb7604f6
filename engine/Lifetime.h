#pragma once

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Signal.h"

#include <vector>

namespace engine {

// Destroys an object or component at the end of the frame (or after the delay, in scaled seconds).
void Destroy(Object* target, float delaySeconds = 0);
// Destroys now: OnDisable and OnDestroy run before this returns. Memory goes at the frame's end.
void DestroyImmediate(Object* target);
// Moves a root object (a component's object) into the scene kept across loads.
void DontDestroyOnLoad(Object* target);

// Builds a copy of the template under the parent; its components run Awake and OnEnable once the
// whole copy exists.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Raised with each copy's root once the template has built it, before its Awake and OnEnable: a
// listener may add components, which then start with the rest of the copy.
Signal<GameObject*>& Instantiated();
template <class T> T* Instantiate(const Prefab& prefab, Transform* parent = nullptr)
{
    GameObject* go = Instantiate(prefab, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

// The first component of T in the loaded scenes, in hierarchy order. Without includeInactive only
// objects active in hierarchy are seen.
template <class T> T* FindObjectOfType(bool includeInactive = false)
{
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (auto* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                out.push_back(t);
    return out;
}

} // namespace engine
