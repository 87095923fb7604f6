#include "minigames/games/selectall/ButtonViewResponse.h"

#include "engine/GameObject.h"

void ButtonViewResponse::OnPointerDown(engine::PointerEventData&)
{
    if (!Interactable)
        return;
    _isPointerDown = true;
    OnSelect.Raise(gameObject());
}

void ButtonViewResponse::OnPointerUp(engine::PointerEventData&)
{
    // The touch ends even on a locked cell, so a later touch that only passes over it does not
    // slide off it.
    const bool click = Interactable && _isPointerEnter && _isPointerDown;
    _isPointerDown = false;
    if (click)
        OnClick.Raise(gameObject());
}

void ButtonViewResponse::OnPointerEnter(engine::PointerEventData&)
{
    _isPointerEnter = true;
}

void ButtonViewResponse::OnPointerExit(engine::PointerEventData&)
{
    // The engine also reports an exit when the finger lifts; only a pointer that was over the
    // cell slides off it.
    const bool wasOver = _isPointerEnter;
    _isPointerEnter = false;
    if (wasOver && _isPointerDown)
        OnDeselect.Raise(gameObject());
}
