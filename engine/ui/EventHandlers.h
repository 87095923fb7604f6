/*
 * Declares one small interface per UI event, so a component takes part in just the events it
 * inherits. ExecuteEvents finds handlers by dynamic_cast from Component and calls them through a
 * member pointer, so adding an event needs an interface here and a call that sends it. Handlers
 * share one mutable PointerEventData per pointer, and what one changes the next ones see.
 */
#pragma once

namespace engine {

class PointerEventData;

// Interfaces a component implements to take pointer events. The event system delivers an event to
// the enabled components of one object that implement its interface.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
// The click goes out after the up event, and needs press and release to resolve to the same
// object.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
// Sent during the press, before any movement; a handler can clear useDragThreshold here to let the
// drag start without the minimum distance.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
// The drag target is looked up by IDragHandler alone, so begin and end events reach an object only
// if it handles that too.
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
// Sent to what lies under the pointer, before the dragged object gets its end-drag.
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData&) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine
