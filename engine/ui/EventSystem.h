#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

// Turns touches into pointer events over the UI. Hit-testing walks the graphics in draw order
// (canvas sorting order, then hierarchy order) and keeps those active in hierarchy, enabled,
// marked as raycast targets, not under a canvas group that stops raycasts and not clipped by a
// mask; the topmost is the hit. An event goes to the nearest object (the hit or an ancestor) that
// handles it. While the event system is disabled no pointer events are raised.
//
// Order: press: enter/exit, down, (potential drag). Move: enter/exit, begin-drag once past the
// threshold (then up to the pressed object if it is not the dragged one), drag.
// Release: up, click (when the press and release object agree and no drag began), drop (to the
// object under the pointer, while dragging), end-drag, then exit (the finger left).
class EventSystem : public Component {
public:
    // The first enabled event system in the loaded scenes.
    static EventSystem* current();

    int pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int px) { _dragThreshold = px; }

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject*);

    // Hits at a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    // True while a pointer is over a hit.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's state while it is down or hovering; none otherwise.
    const PointerEventData* pointer(int pointerId) const;

    void ProcessTouch(int pointerId, TouchPhase phase, Vector2 position);

protected:
    void OnDisable() override;

private:
    void Press(PointerEventData&);
    void Move(PointerEventData&, Vector2 position);
    void Release(PointerEventData&, bool cancelled);
    void EnterExit(PointerEventData&, GameObject* newEnter);

    int _dragThreshold{10};
    Ref<GameObject> _selected;
    std::map<int, std::unique_ptr<PointerEventData>> _pointers;
};

} // namespace engine
