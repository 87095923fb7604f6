#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {

class Graphic;

// One graphic under a point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder{0};
    int depth{0}; // draw position; higher is drawn later (on top)
    Vector2 screenPosition{};

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The state of one pointer (a finger or the mouse) as its events are raised.
class PointerEventData {
public:
    int pointerId{0};
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // under the pointer
    Ref<GameObject> pointerPress;    // got the down (or takes the click)
    Ref<GameObject> rawPointerPress; // was hit at the press
    Ref<GameObject> pointerDrag;     // takes the drag
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick{false};
    bool dragging{false};
    bool useDragThreshold{true};
    int clickCount{0};
    double clickTime{0};
    bool used{false};

    void Use() { used = true; }
    void Reset() { used = false; }
    GameObject* pointerCurrentObject() const { return pointerCurrentRaycast.gameObject.Get(); }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

} // namespace engine
