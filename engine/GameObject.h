#pragma once

#include "engine/Component.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// A node of a scene: a name, tag, layer, active flag, one transform, further components and
// ordered children. Created through Create, owned by its parent or its scene.
class GameObject final : public Object {
public:
    static constexpr const char* kUntagged = "Untagged";

    // A new active object under the parent, or a root of the active scene.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // The same with a transform of a derived kind (the UI's rectangle transform).
    template <class TTransform> static GameObject* CreateWith(std::string name, Transform* parent = nullptr)
    {
        return CreateWithTransform(std::move(name), std::make_unique<TTransform>(), parent);
    }
    static GameObject* CreateWithTransform(std::string name, std::unique_ptr<Transform>, Transform* parent);

    ~GameObject() override;

    void SetName(std::string name);

    Transform* transform() const { return _transform; }
    Scene* scene() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool);

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T> T* GetComponent() const
    {
        for (auto& c : _components)
            if (auto* t = Match<T>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = Match<T>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth first, the object itself first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The object itself first, then up the parents.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (!includeInactive && !o->activeInHierarchy())
                continue;
            if (auto* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }

    // Every component, the transform first.
    std::vector<Component*> components() const;
    size_t childCount() const { return _children.size(); }
    GameObject* child(size_t i) const { return _children.at(i).get(); }
    GameObject* parent() const { return _parent; }

    // A root object's scene may keep it across scene loads; see Object::DontDestroyOnLoad.
    bool isPendingDestroy() const { return _pendingDestroy; }

    // Lookups over the loaded scenes, active objects only. A name with '/' is a path from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;

    GameObject(std::string name, std::unique_ptr<Transform>);

    template <class T> static T* Match(Component* c)
    {
        if (!c || !c->IsAlive() || c->_destroying)
            return nullptr;
        return dynamic_cast<T*>(c);
    }
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (auto& c : _components)
            if (auto* t = Match<T>(c.get()))
                out.push_back(t);
        for (auto& child : _children)
            child->CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component>);

    Transform* _transform{nullptr};
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    GameObject* _parent{nullptr};
    Scene* _scene{nullptr};
    std::string _tag{kUntagged};
    int _layer{0};
    bool _activeSelf{true};
    bool _destroying{false};
    bool _pendingDestroy{false};
};

} // namespace engine
