/*
 * Hierarchy queries, reordering, reparenting and local-to-world conversion for transforms. Parent
 * links and child lists live on the game objects, so the transforms here read and edit those
 * lists, while position, rotation and scale are stored as local values. World values are not
 * cached: each read walks up the parent chain. World setters convert into the parent's space and
 * end in the local setters, which note a layout change only when a value differs.
 */
#include "engine/Transform.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <algorithm>

namespace engine {

Transform* Transform::parent() const
{
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const
{
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor)
            return true;
    return false;
}

int Transform::childCount() const
{
    return static_cast<int>(gameObject()->_children.size());
}

Transform* Transform::GetChild(int index) const
{
    auto& children = gameObject()->_children;
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        throw std::out_of_range("Transform child out of bounds");
    return children[static_cast<size_t>(index)]->transform();
}

// The list whose unique_ptr owns the object: its parent's children, else its scene's roots. Null
// when it has neither, which callers must check.
std::vector<std::unique_ptr<GameObject>>* Transform::OwnerList(GameObject* go)
{
    if (go->_parent)
        return &go->_parent->_children;
    if (go->_scene)
        return &go->_scene->_roots;
    return nullptr;
}

int Transform::GetSiblingIndex() const
{
    GameObject* go = gameObject();
    auto* list = OwnerList(go);
    if (!list)
        return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == go)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetLocalPosition(const Vector3& v)
{
    if (v == _localPosition)
        return;
    _localPosition = v;
    NoteLayoutChange();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    if (q == _localRotation)
        return;
    _localRotation = q;
    NoteLayoutChange();
}

void Transform::SetLocalScale(const Vector3& v)
{
    if (v == _localScale)
        return;
    _localScale = v;
    NoteLayoutChange();
}

void Transform::SetSiblingIndex(int index)
{
    GameObject* go = gameObject();
    auto* list = OwnerList(go);
    if (!list)
        return;
    size_t from = static_cast<size_t>(GetSiblingIndex());
    // Out-of-range indices are clamped: with four siblings, 9 becomes 3 and -2 becomes 0.
    size_t to = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list->size()) - 1));
    if (from == to)
        return;
    // Ownership is moved out first, so the erase destroys an empty pointer and not the object. The
    // target index counts positions after the removal: moving A from 0 to 2 in A, B, C, D gives B,
    // C, A, D.
    auto owned = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<long>(from));
    list->insert(list->begin() + static_cast<long>(to), std::move(owned));
    NoteLayoutChange();
}

void Transform::SetAsLastSibling()
{
    auto* list = OwnerList(gameObject());
    if (list)
        SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // "Panel/Title" gives the part "Panel" and leaves "Title". An empty path returns this
        // transform itself.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (auto& ch : t->gameObject()->_children)
            if (ch->name() == part) {
                // The first match in sibling order wins; a later sibling of the same name is not
                // tried if the rest of the path fails.
                next = ch->transform();
                break;
            }
        if (!next)
            return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    GameObject* go = gameObject();
    if (newParent == parent())
        return;
    // IsChildOf also matches the transform itself, so this one test rules out both self-parenting
    // and cycles, which would make the parent walks endless.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot make an object a child of itself or of its own descendant.", go);
        return;
    }
    Engine* engine = Engine::Current();
    if (!engine)
        return;
    // Read before detaching, because these values depend on the old parent chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = go->activeInHierarchy();
    Scene* scene = go->scene();

    auto owned = engine->Detach(go);
    if (!owned)
        return;
    if (newParent) {
        GameObject* p = newParent->gameObject();
        owned->_parent = p;
        // Only roots carry a scene pointer here; OwnerList relies on one of the two links being
        // set.
        owned->_scene = nullptr;
        p->_children.push_back(std::move(owned));
    } else {
        engine->AddRoot(scene ? scene : engine->activeScene(), std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 gives 3; under a parent scale of 0 it stays
        // 6.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)});
    }
    // Comes last, so the object already has its new place when its earlier active state is
    // compared.
    engine->ActiveChanged(go, wasActive);
}

Vector3 Transform::position() const
{
    Transform* p = parent();
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& world)
{
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const
{
    Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& world)
{
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const
{
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    // Scale, then rotate, then translate: x = 1 with scale 2, no rotation and position 5 gives 7.
    Vector3 inParent = _localRotation * Vector3::Scale(_localScale, local) + _localPosition;
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    Transform* p = parent();
    // Undoes the outermost ancestor first, then this level in reverse order: (7 - 5) / 2 = 1.
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(_localRotation) * (inParent - _localPosition);
    // A zero scale axis cannot be inverted, so it yields 0.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(unrotated.x, _localScale.x), div(unrotated.y, _localScale.y),
            div(unrotated.z, _localScale.z)};
}

} // namespace engine
