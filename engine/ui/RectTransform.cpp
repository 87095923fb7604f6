/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position.
 * Setters call Sync to absorb outside moves, snapshot the shape, edit fields and finish in
 * Changed, which writes the local position and reflows child rectangles. Sizes are never cached:
 * rect() derives them up the parent chain on demand. Sync and Write share a record of the last
 * written position and parent, which is how outside moves are noticed.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t)
{
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vector2 Mul(Vector2 a, Vector2 b)
{
    return {a.x * b.x, a.y * b.y};
}
} // namespace

// Recurses through rect() up to the first parent that is not a rectangle; there the zero rectangle
// makes anchors contribute nothing.
Rect RectTransform::parentRect() const
{
    auto* p = (parent() ? parent()->AsRect() : nullptr);
    return p ? p->rect() : Rect{};
}

// The anchor point in the parent's local space, chosen between the anchors by the pivot. With a
// parent spanning x -100 to 100, anchors 0 and 1 and pivot 0.25, it is -50.
Vector2 RectTransform::AnchorReference(const Rect& parent) const
{
    return parent.min() + Mul(Lerp2(_anchorMin, _anchorMax, _pivot), parent.size());
}

void RectTransform::Sync() const
{
    const Transform* p = parent();
    Vector3 lp = localPosition();
    Vector2 current{lp.x, lp.y};
    // A parent's size change is not detected here; it arrives through Reflow.
    if (_synced && p == _syncedParent && current == _syncedLocal)
        return;
    // Moved through the Transform face (or reparented keeping its world place): take it over.
    if (_synced && !(current == _syncedLocal))
        _anchoredPosition = current - AnchorReference(parentRect());
    // Also reached on first use, when the anchored position wins over any local position already
    // set, and after a parent change that left the local position alone.
    const_cast<RectTransform*>(this)->Write();
}

void RectTransform::Write()
{
    Vector2 local = AnchorReference(parentRect()) + _anchoredPosition;
    SetLocalPosition({local.x, local.y, localPosition().z});
    _synced = true;
    _syncedParent = parent();
    _syncedLocal = local;
}

void RectTransform::Reflow()
{
    // Must precede Write, which would otherwise overwrite a move made through the Transform.
    Sync();
    Write();
    for (int i = 0; i < childCount(); ++i)
        if (auto* rt = GetChild(i)->AsRect())
            rt->Reflow();
}

void RectTransform::Changed(const Shape& before)
{
    if (!(shape() == before))
        NoteLayoutChange();
    Write();
    for (int i = 0; i < childCount(); ++i)
        if (auto* rt = GetChild(i)->AsRect())
            rt->Reflow();
}

Vector2 RectTransform::anchoredPosition() const
{
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v)
{
    Sync();
    const Shape before = shape();
    _anchorMin = v;
    Changed(before);
}

void RectTransform::SetAnchorMax(Vector2 v)
{
    Sync();
    const Shape before = shape();
    _anchorMax = v;
    Changed(before);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    Sync();
    const Shape before = shape();
    _anchorMin = min;
    _anchorMax = max;
    Changed(before);
}

void RectTransform::SetPivot(Vector2 v)
{
    Sync();
    const Shape before = shape();
    _pivot = v;
    Changed(before);
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    Sync();
    const Shape before = shape();
    _anchoredPosition = v;
    Changed(before);
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    Sync();
    const Shape before = shape();
    _sizeDelta = v;
    Changed(before);
}

Rect RectTransform::rect() const
{
    // Needs no Sync, as positions play no part. Anchors 0 to 1 in an 800 wide parent with delta
    // -20 give width 780; pivot 0.5 puts x at -390.
    Vector2 size = _sizeDelta + Mul(_anchorMax - _anchorMin, parentRect().size());
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::offsetMin() const
{
    Sync();
    return _anchoredPosition - Mul(_sizeDelta, _pivot);
}

Vector2 RectTransform::offsetMax() const
{
    Sync();
    return _anchoredPosition + Mul(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v)
{
    Sync();
    const Shape before = shape();
    Vector2 offset = v - offsetMin();
    _sizeDelta -= offset;
    // Moving the pivot by this share keeps the upper-right corner fixed while the size shrinks by
    // the offset.
    _anchoredPosition += Mul(offset, Vector2::one() - _pivot);
    Changed(before);
}

void RectTransform::SetOffsetMax(Vector2 v)
{
    Sync();
    const Shape before = shape();
    Vector2 offset = v - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Mul(offset, _pivot);
    Changed(before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Sync();
    const Shape before = shape();
    Vector2 parentSize = parentRect().size();
    // Cancels the anchors' span: size 300 with anchors 0 to 0.5 in a 400 wide parent stores a
    // delta of 100.
    if (axis == Axis::Horizontal)
        _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    Changed(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    Sync();
    const Shape before = shape();
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    float anchor = fromEnd ? 1.0f : 0.0f;
    float& amin = horizontal ? _anchorMin.x : _anchorMin.y;
    float& amax = horizontal ? _anchorMax.x : _anchorMax.y;
    amin = amax = anchor;
    (horizontal ? _sizeDelta.x : _sizeDelta.y) = size;
    float pivot = horizontal ? _pivot.x : _pivot.y;
    // For size 100, inset 10 and pivot 0.5, the left edge gives 60 and the right edge -60, so the
    // near side lies 10 inside the parent.
    float pos = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
    (horizontal ? _anchoredPosition.x : _anchoredPosition.y) = pos;
    Changed(before);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    Sync();
    // An ancestor's pending anchor placement would shift the world result, so the whole chain is
    // settled first.
    for (const Transform* t = parent(); t; t = t->parent())
        if (auto* rt = t->AsRect())
            rt->Sync();
    Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const
{
    Sync();
    for (const Transform* t = parent(); t; t = t->parent())
        if (auto* rt = t->AsRect())
            rt->Sync();
    Vector3 local = InverseTransformPoint({world.x, world.y, 0});
    return rect().Contains({local.x, local.y});
}

} // namespace engine
