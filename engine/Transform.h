#pragma once

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class RectTransform;

// Place in the hierarchy and in space. Every game object has exactly one, created with it; the
// object owns its children, the transform orders them.
class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const;
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local values stay.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsRoot() const { return parent() == nullptr; }
    bool IsChildOf(const Transform* ancestor) const; // true for itself too

    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by slash-separated names ("Panel/Title"), inactive ones included.
    Transform* Find(std::string_view path) const;

    const Vector3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& v);
    const Quaternion& localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& v);

    Vector3 position() const;
    void SetPosition(const Vector3&);
    Quaternion rotation() const;
    void SetRotation(const Quaternion&);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    // This transform as a rectangle, or none: the layout and drawing ask it for every object,
    // so it is a flag rather than a cast (defined in engine/ui/RectTransform.h).
    RectTransform* AsRect();
    const RectTransform* AsRect() const;

protected:
    bool _isRect{false};

private:
    static std::vector<std::unique_ptr<GameObject>>* OwnerList(GameObject*);

    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{Vector3::one()};
};

} // namespace engine
