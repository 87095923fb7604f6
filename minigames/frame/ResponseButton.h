#pragma once

#include "engine/Component.h"
#include "engine/rx/Event.h"
#include "engine/ui/EventHandlers.h"

// Turns touches on an answer tile into select (pressed), deselect (slid off while pressed) and
// click (released on the tile after a press). While not interactable, presses and releases are
// ignored.
class ResponseButton : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
public:
    using ButtonResponseEvent = engine::rx::Event<>;

    ButtonResponseEvent OnSelect;
    ButtonResponseEvent OnDeselect;
    ButtonResponseEvent OnClick;
    bool Interactable{true};

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;

    bool IsPointerDown() const { return _isPointerDown; }

private:
    bool _isPointerEnter{false};
    bool _isPointerDown{false};
};
