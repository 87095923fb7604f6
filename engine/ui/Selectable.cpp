/*
 * Turns pointer and selection input on a control into one visual state. The handlers and setters
 * change a flag or setting and then call Refresh, which derives the state afresh through
 * currentSelectionState and, under SpriteSwap, puts that state's sprite on the target image.
 * Colours are not pushed anywhere: currentTint computes the tint when asked. Select only asks the
 * EventSystem; the selected flag itself changes in OnSelect, OnDeselect and OnDisable.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Awake()
{
    // A graphic assigned before Awake is kept.
    if (!_targetGraphic)
        _targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool v)
{
    _interactable = v;
    // Drops a press in progress, so a control made interactable again does not come back as
    // Pressed.
    if (!v)
        _pointerDown = false;
    Refresh();
}

bool Selectable::IsInteractable() const
{
    return _interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* g)
{
    _targetGraphic = g;
    Refresh();
}

Image* Selectable::image() const
{
    return dynamic_cast<Image*>(_targetGraphic.Get());
}

void Selectable::SetTransition(Transition t)
{
    _transition = t;
    Refresh();
}

void Selectable::SetColors(const ColorBlock& c)
{
    _colors = c;
    Refresh();
}

void Selectable::SetSpriteState(const SpriteState& s)
{
    _spriteState = s;
    Refresh();
}

SelectionState Selectable::currentSelectionState() const
{
    // The first match wins: a control that is pressed, selected and hovered at once reads as
    // Pressed.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (_pointerDown)
        return SelectionState::Pressed;
    if (_selected)
        return SelectionState::Selected;
    if (_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const
{
    Color c = _colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Normal: c = _colors.normalColor; break;
    case SelectionState::Highlighted: c = _colors.highlightedColor; break;
    case SelectionState::Pressed: c = _colors.pressedColor; break;
    case SelectionState::Selected: c = _colors.selectedColor; break;
    case SelectionState::Disabled: c = _colors.disabledColor; break;
    }
    float m = _colors.colorMultiplier;
    // The multiplier scales alpha too: an alpha of 0.5 with a multiplier of 2 gives 1.
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::Refresh()
{
    if (_transition != Transition::SpriteSwap)
        return;
    Image* img = image();
    if (!img)
        return;
    // Stays null for Normal, so null replaces the sprite of the state just left.
    std::shared_ptr<Sprite> s;
    switch (currentSelectionState()) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: s = _spriteState.highlightedSprite; break;
    case SelectionState::Pressed: s = _spriteState.pressedSprite; break;
    case SelectionState::Selected: s = _spriteState.selectedSprite; break;
    case SelectionState::Disabled: s = _spriteState.disabledSprite; break;
    }
    img->SetOverrideSprite(std::move(s));
}

void Selectable::Select()
{
    if (auto* es = EventSystem::current())
        es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable())
        return;
    _pointerDown = true;
    Select();
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    // Needs no interactable check: a release must end the press even if the control was disabled
    // meanwhile.
    _pointerDown = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    _pointerInside = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    _pointerInside = false;
    Refresh();
}

void Selectable::OnSelect()
{
    _selected = true;
    Refresh();
}

void Selectable::OnDeselect()
{
    _selected = false;
    Refresh();
}

void Selectable::OnEnable()
{
    Refresh();
}

void Selectable::OnDisable()
{
    _pointerDown = _pointerInside = _selected = false;
    Refresh();
}

} // namespace engine
