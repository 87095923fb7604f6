/*
 * Combines a hover flag and a press flag into the tile's events. Hover is tracked even while the
 * tile is not interactable, so it is right when the tile is enabled again.
 */
#include "minigames/frame/ResponseButton.h"

#include "engine/Ref.h"

void ResponseButton::OnPointerDown(engine::PointerEventData&)
{
    if (!Interactable)
        return;
    _isPointerDown = true;
    OnSelect.Raise();
}

void ResponseButton::OnPointerUp(engine::PointerEventData&)
{
    if (!Interactable)
        return;
    const bool click = _isPointerEnter && _isPointerDown;
    // A click listener may destroy this tile, so the flag is touched only if it still exists.
    engine::Ref<ResponseButton> self{this};
    if (click)
        OnClick.Raise();
    if (self)
        _isPointerDown = false;
}

void ResponseButton::OnPointerEnter(engine::PointerEventData&)
{
    _isPointerEnter = true;
}

void ResponseButton::OnPointerExit(engine::PointerEventData&)
{
    // Only a pointer that was over the tile leaves it.
    const bool wasOver = _isPointerEnter;
    _isPointerEnter = false;
    // The press flag stays set, so sliding back and releasing still clicks.
    if (wasOver && _isPointerDown)
        OnDeselect.Raise();
}
