/*
 * Moves a content rectangle behind a viewport and expresses its place as a fraction along each
 * axis. Bounds measures both rectangles in the viewport's space, and Normalized and SetNormalized
 * convert between those edges and the fraction. A drag runs through OnDrag, MoveContent, Clamp and
 * Raise; since Clamp corrects through SetNormalized, which raises the change itself, one drag step
 * can notify listeners more than once.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void ScrollRect::SetContent(RectTransform* c)
{
    _content = c;
}

void ScrollRect::SetViewport(RectTransform* v)
{
    _viewport = v;
}

RectTransform* ScrollRect::viewport() const
{
    if (auto* v = _viewport.Get())
        return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::Bounds(int axis, float& contentMin, float& contentSize, float& viewMin,
                        float& viewSize) const
{
    RectTransform* c = _content.Get();
    RectTransform* v = viewport();
    if (!c || !v)
        return false;
    auto corners = c->GetWorldCorners();
    Vector3 lo = v->InverseTransformPoint(corners[0]);
    Vector3 hi = v->InverseTransformPoint(corners[2]);
    Rect view = v->rect();
    contentMin = axis == 0 ? lo.x : lo.y;
    contentSize = axis == 0 ? hi.x - lo.x : hi.y - lo.y;
    viewMin = axis == 0 ? view.xMin() : view.yMin();
    viewSize = axis == 0 ? view.width : view.height;
    return true;
}

float ScrollRect::Normalized(int axis) const
{
    float cMin, cSize, vMin, vSize;
    if (!Bounds(axis, cMin, cSize, vMin, vSize))
        return 0;
    float hidden = cSize - vSize;
    if (hidden <= 0.001f)
        return vMin > cMin + 0.001f ? 1.0f : 0.0f;
    // Content 300 high in a viewport 100 high hides 200; with its lower edge 50 below the view's,
    // the result is 0.25. SetNormalized solves the same equation for the content's edge.
    return (vMin - cMin) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value)
{
    float cMin, cSize, vMin, vSize;
    if (!Bounds(axis, cMin, cSize, vMin, vSize))
        return;
    // Signed: content smaller than the viewport sits at its top (1) or bottom (0), as it reads.
    float hidden = cSize - vSize;
    float wanted = vMin - value * hidden;
    float delta = wanted - cMin;
    // Already in place, so nothing moves and no listener is told.
    if (std::abs(delta) < 1e-4f)
        return;
    Vector2 move = axis == 0 ? Vector2{delta, 0} : Vector2{0, delta};
    auto* c = _content.Get();
    Vector3 vscale = viewport()->lossyScale();
    // Viewport units to the content's parent units.
    Vector3 parentScale = c->parent() ? c->parent()->lossyScale() : Vector3::one();
    // A move of 10 under a viewport scale of 2 and a parent scale of 1 becomes 20. A parent scale
    // of zero is replaced by 1 to avoid dividing by it.
    move = {move.x * vscale.x / (parentScale.x != 0 ? parentScale.x : 1),
            move.y * vscale.y / (parentScale.y != 0 ? parentScale.y : 1)};
    c->SetAnchoredPosition(c->anchoredPosition() + move);
    Raise();
}

void ScrollRect::MoveContent(Vector2 delta)
{
    auto* c = _content.Get();
    if (!c)
        return;
    if (!_horizontal)
        delta.x = 0;
    if (!_vertical)
        delta.y = 0;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    if (_movementType != MovementType::Unrestricted)
        Clamp();
    Raise();
}

void ScrollRect::Clamp()
{
    for (int axis = 0; axis < 2; ++axis) {
        float n = Normalized(axis);
        float cMin, cSize, vMin, vSize;
        if (!Bounds(axis, cMin, cSize, vMin, vSize) || cSize <= vSize)
            continue;
        if (n < 0)
            SetNormalized(axis, 0);
        else if (n > 1)
            SetNormalized(axis, 1);
    }
}

void ScrollRect::Raise()
{
    // Listeners of the first event may destroy this object, so the second is raised only if it
    // still exists. Both get the position read beforehand.
    Ref<ScrollRect> self(this);
    Vector2 pos = normalizedPosition();
    _onValueChanged.Invoke(pos);
    if (self)
        _valueChanged.Emit(pos);
}

void ScrollRect::OnBeginDrag(PointerEventData&)
{
    _dragging = true;
    _velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& d)
{
    if (!_dragging)
        return;
    // Screen pixels to the content's parent units.
    auto* c = _content.Get();
    if (!c)
        return;
    Vector3 parentScale = c->parent() ? c->parent()->lossyScale() : Vector3::one();
    // A drag of 30 pixels under a parent scale of 2 moves the content by 15.
    Vector2 delta{d.delta.x / (parentScale.x != 0 ? parentScale.x : 1),
                  d.delta.y / (parentScale.y != 0 ? parentScale.y : 1)};
    float dt = Time::unscaledDeltaTime();
    // A zero time step keeps the last velocity. The velocity comes from the full delta, before
    // MoveContent drops a locked axis.
    if (dt > 0)
        _velocity = delta / dt;
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    _dragging = false;
}

} // namespace engine
