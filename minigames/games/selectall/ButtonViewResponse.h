#pragma once

#include "engine/Component.h"
#include "engine/rx/Event.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
}

// Turns touches on an option cell into select (on touch-down), deselect (slid off while pressed)
// and click (released on the cell after a press), each carrying the cell's object. While not
// interactable, presses are ignored and releases click nothing; sliding off after an earlier
// press still deselects.
class ButtonViewResponse : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
public:
    using ButtonViewResponseEvent = engine::rx::Event<engine::GameObject*>;

    ButtonViewResponseEvent OnSelect;
    ButtonViewResponseEvent OnDeselect;
    ButtonViewResponseEvent OnClick;
    bool Interactable{true};

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;

private:
    bool _isPointerDown{false};
    bool _isPointerEnter{false};
};
