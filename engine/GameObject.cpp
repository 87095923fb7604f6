/*
 * Builds scene objects, links them into the tree and looks them up by name, path or tag. Ownership
 * runs downward: a parent or a scene owns an object, which owns its components and children, while
 * the links back up are raw pointers. Creation, attaching and activation changes first alter the
 * object's own state and then tell the current engine, so they need one running. The static
 * lookups walk the loaded scenes root by root and skip inactive branches.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Lifetime.h"
#include "engine/Scene.h"

#include <stdexcept>

namespace engine {

namespace {
Engine& RequireEngine()
{
    Engine* e = Engine::Current();
    if (!e)
        throw std::logic_error("No engine is running; scene objects need one.");
    return *e;
}

// Only the first segment is matched against roots; the rest goes to that root's transform. For
// "Canvas/Panel/Title", slash is 6, first is "Canvas" and Find receives "Panel/Title". A root that
// matches but lacks an active target doesn't end the search, since another root may share its
// name.
GameObject* FindByPath(std::string_view path)
{
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != first || !root->activeInHierarchy())
                continue;
            if (slash == std::string_view::npos)
                return root;
            Transform* t = root->transform()->Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
    return nullptr;
}

template <class Pred> GameObject* FindFirst(GameObject* go, const Pred& pred)
{
    // Pruning here loses no match: nothing below an inactive object can be active in the
    // hierarchy.
    if (!go->activeInHierarchy())
        return nullptr;
    if (pred(go))
        return go;
    for (size_t i = 0; i < go->childCount(); ++i)
        if (GameObject* hit = FindFirst(go->child(i), pred))
            return hit;
    return nullptr;
}

template <class Pred> void FindAll(GameObject* go, const Pred& pred, std::vector<GameObject*>& out)
{
    if (!go->activeInHierarchy())
        return;
    // The object is added before its children, so results come out in depth-first hierarchy order.
    if (pred(go))
        out.push_back(go);
    for (size_t i = 0; i < go->childCount(); ++i)
        FindAll(go->child(i), pred, out);
}
} // namespace

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : Object(std::move(name))
{
    // The raw pointer is taken before ownership moves into the component list, where the transform
    // becomes the first entry. The transform must not be null.
    _transform = transform.get();
    _transform->_gameObject = this;
    // The parameter was moved into the base, so the name is read back from the object.
    _transform->SetName(this->name());
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    return CreateWithTransform(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                            Transform* parent)
{
    // Checked first, so that without an engine this throws before any object is built.
    Engine& engine = RequireEngine();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(transform)));
    GameObject* go = owned.get();
    // A destroyed parent counts as no parent: the new object becomes a root of the active scene.
    if (parent && parent->IsAlive()) {
        GameObject* p = parent->gameObject();
        go->_parent = p;
        p->_children.push_back(std::move(owned));
        NoteLayoutChange();
    } else {
        engine.AddRoot(engine.activeScene(), std::move(owned));
    }
    // A bare object has only its transform; nothing to wake, but a construction batch tracks it.
    if (engine._constructionDepth > 0)
        engine.Touch(go);
    return go;
}

void GameObject::SetName(std::string name)
{
    Object::SetName(std::move(name));
    // Components carry a copy of their object's name, so a rename has to reach each of them.
    for (auto& c : _components)
        c->SetName(this->name());
}

Scene* GameObject::scene() const
{
    // Only the topmost object's scene pointer is read, so moving a root carries its whole subtree
    // along.
    const GameObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return o->_scene;
}

bool GameObject::activeInHierarchy() const
{
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (!IsAlive() || active == _activeSelf)
        return;
    // Must be read before the flag changes. Under an inactive parent it is false both before and
    // after, although the object's own flag flips.
    bool was = activeInHierarchy();
    _activeSelf = active;
    NoteLayoutChange();
    RequireEngine().ActiveChanged(this, was);
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Engine& engine = RequireEngine();
    Component* c = component.get();
    c->_gameObject = this;
    c->SetName(name());
    _components.push_back(std::move(component));
    NoteLayoutChange();
    // Comes last, so the engine sees a component that already has its owner and name and is in the
    // list.
    engine.Attached(this, c);
}

std::vector<Component*> GameObject::components() const
{
    std::vector<Component*> out;
    // A destroyed component can still sit in the list, so dead ones and those being destroyed are
    // filtered out.
    for (auto& c : _components)
        if (c->IsAlive() && !c->_destroying)
            out.push_back(c.get());
    return out;
}

GameObject* GameObject::Find(std::string_view nameOrPath)
{
    if (nameOrPath.empty())
        return nullptr;
    // A leading slash is dropped, so "/Canvas" matches roots only, whereas "Canvas" is searched
    // for at every depth.
    if (nameOrPath.find('/') != std::string_view::npos)
        return FindByPath(nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath);
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* hit = FindFirst(root, [&](GameObject* g) { return g->name() == nameOrPath; }))
                return hit;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* hit = FindFirst(root, [&](GameObject* g) { return g->CompareTag(tag); }))
                return hit;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            FindAll(
                root, [&](GameObject* g) { return g->CompareTag(tag); }, out);
    return out;
}

} // namespace engine
