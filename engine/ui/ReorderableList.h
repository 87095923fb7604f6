#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/ReorderableListEventStruct.h"

namespace engine {

class RectTransform;

// A list whose elements (the children of its content) can be dragged to another place in it or
// into another list. Grab (begin-drag on an element of a draggable list): the element moves to
// the top of its canvas and follows the pointer; a placeholder named "Fake" holds its index.
// Hover: over another droppable list the placeholder moves into it (dragged-into on that list;
// dragged-out when leaving, and the placeholder returns to the origin's index); within a list it
// moves to the index under the pointer. Release over a droppable list (or the origin): dropped on
// the target, element-level dropped, removed on the origin (when another list), the element takes
// the placeholder's place, then added on the target. Release elsewhere or over a refusing list:
// the element returns to its origin index and raises returned-to-origin; no drop event.
class ReorderableList : public Component {
public:
    RectTransform* content() const;
    void SetContent(RectTransform* c);
    bool IsDraggable() const { return _draggable; }
    void SetIsDraggable(bool v) { _draggable = v; }
    bool IsDropable() const { return _dropable; }
    void SetIsDropable(bool v) { _dropable = v; }
    // Elements lie along y (a column, the default) or along x (a row).
    bool vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }

    // The content has no child.
    bool IsEmpty() const;
    // Adds list-element components to content children that lack one.
    void Refresh();

    Signal<const ReorderableListEventStruct&>& OnElementGrabbed() { return _grabbed; }
    Signal<const ReorderableListEventStruct&>& OnElementDropped() { return _dropped; }
    Signal<const ReorderableListEventStruct&>& OnElementAdded() { return _added; }
    Signal<const ReorderableListEventStruct&>& OnElementRemoved() { return _removed; }
    Signal<const ReorderableListEventStruct&>& OnElementDraggedInto() { return _draggedInto; }
    Signal<const ReorderableListEventStruct&>& OnElementDraggedOut() { return _draggedOut; }

protected:
    void Start() override { Refresh(); }

private:
    friend class ReorderableListElement;

    Ref<RectTransform> _content;
    bool _draggable{true};
    bool _dropable{true};
    bool _vertical{true};
    Signal<const ReorderableListEventStruct&> _grabbed;
    Signal<const ReorderableListEventStruct&> _dropped;
    Signal<const ReorderableListEventStruct&> _added;
    Signal<const ReorderableListEventStruct&> _removed;
    Signal<const ReorderableListEventStruct&> _draggedInto;
    Signal<const ReorderableListEventStruct&> _draggedOut;
};

} // namespace engine
