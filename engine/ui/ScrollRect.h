#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

// A viewport over a larger content rectangle, moved by dragging. Normalised positions run from 0
// (bottom or left edge shown) to 1 (top or right edge shown); content no larger than the viewport
// reads 0 (1 vertically when its top is shown). Movement is clamped to the content (no elastic
// overshoot headless); inertia is recorded only.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* c);
    // The viewport (this object's rectangle when none).
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v);
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool v) { _horizontal = v; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    bool inertia() const { return _inertia; }
    void SetInertia(bool v) { _inertia = v; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType m) { _movementType = m; }

    float horizontalNormalizedPosition() const { return Normalized(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    Vector2 normalizedPosition() const { return {Normalized(0), Normalized(1)}; }
    Vector2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    EditorEvent<Vector2>& onValueChanged() { return _onValueChanged; }
    Signal<Vector2>& valueChanged() { return _valueChanged; }

    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

private:
    // Content and view edges along an axis, in the viewport's space.
    bool Bounds(int axis, float& contentMin, float& contentSize, float& viewMin, float& viewSize) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    void MoveContent(Vector2 delta);
    void Clamp();
    void Raise();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal{true};
    bool _vertical{true};
    bool _inertia{true};
    MovementType _movementType{MovementType::Elastic};
    Vector2 _velocity{};
    bool _dragging{false};
    EditorEvent<Vector2> _onValueChanged;
    Signal<Vector2> _valueChanged;
};

} // namespace engine
