#pragma once

#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/ui/Rect.h"

#include <array>

namespace engine {

// A transform that places a rectangle inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), the pivot's offset from the anchor point, and a size
// delta (the size beyond the anchors' span). Under a root canvas world units are screen pixels.
//
// The anchored position is the truth; the local position follows it, also when the parent's
// rectangle changes. A local or world position set through the Transform face is taken over at
// the next read.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() { _isRect = true; }

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2);
    void SetAnchorMax(Vector2);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2);
    void SetAnchoredPosition(Vector2);
    void SetSizeDelta(Vector2);

    // Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2);
    void SetOffsetMax(Vector2);

    // In local space: the pivot is the origin.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    void SetSizeWithCurrentAnchors(Axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge, float inset, float size);

    // True when the world point (screen pixels under a root canvas) lies in the rectangle.
    bool ContainsWorldPoint(Vector2 world) const;

    // The parent's rectangle (zero size when the parent is no rectangle).
    Rect parentRect() const;

    // Pushes the current rectangle down to the children (they follow anchors).
    void Reflow();

protected:
    void Awake() override { Reflow(); }

private:
    Vector2 AnchorReference(const Rect& parent) const;
    void Sync() const;
    void Write();
    // What the rectangle is made of; a setter that changes it counts as a layout change.
    struct Shape {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const { return {_anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta}; }
    void Changed(const Shape& before);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    mutable Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};

    mutable bool _synced{false};
    mutable const Transform* _syncedParent{nullptr};
    mutable Vector2 _syncedLocal{};
};

inline RectTransform* Transform::AsRect()
{
    return _isRect ? static_cast<RectTransform*>(this) : nullptr;
}

inline const RectTransform* Transform::AsRect() const
{
    return _isRect ? static_cast<const RectTransform*>(this) : nullptr;
}

} // namespace engine
