/*
 * Declares the drag state of a single list element: OnBeginDrag records it, OnDrag updates it, and
 * Finish uses it to place the element and undo the temporary changes.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ReorderableListEventStruct.h"

namespace engine {

class GameObject;
class ReorderableList;

// One draggable element of a reorderable list (see ReorderableList for the sequence).
class ReorderableListElement : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // ReorderableList::Refresh recognises the placeholder by this name, so a child with the same
    // name gets no element component.
    static constexpr const char* kPlaceholderName = "Fake";

    bool IsDraggable() const { return _draggable; }
    void SetIsDraggable(bool v) { _draggable = v; }
    bool IsDragging() const { return _dragging; }

    Signal<>& grabbed() { return _grabbed; }
    Signal<const ReorderableListEventStruct&>& dropped() { return _dropped; }
    Signal<ReorderableList*>& returnedToOrigin() { return _returned; }

    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

protected:
    void OnDisable() override;

private:
    ReorderableList* ListUnder(Vector2 screen) const;
    int IndexIn(ReorderableList* list, Vector2 screen) const;
    void PlacePlaceholder(ReorderableList* list, int index);
    void Finish(ReorderableList* target);

    bool _draggable{true};
    bool _dragging{false};
    Ref<ReorderableList> _origin;
    // Sibling index at the moment of the grab, used to put the element back; -1 before the first
    // one.
    int _originIndex{-1};
    // Where a release would drop the element; null over no list or a refusing one.
    Ref<ReorderableList> _hover;
    Ref<GameObject> _placeholder;
    Vector2 _grabOffset{};
    bool _hadGroup{false};
    // Matters only when _hadGroup is true.
    bool _groupBlocked{true};
    Signal<> _grabbed;
    Signal<const ReorderableListEventStruct&> _dropped;
    Signal<ReorderableList*> _returned;
};

} // namespace engine
