/*
 * Switches an on/off control and passes each change on to its group and its listeners. Clicks and
 * both setters end in Set, which stores the value, lets the group turn the other toggles off, then
 * raises the two change events. The group holds this toggle only while it is enabled, so OnEnable,
 * OnDisable, OnDestroy and SetGroup keep that registration in step.
 */
#include "engine/ui/Toggle.h"

#include "engine/GameObject.h"
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/SignalStream.h"

namespace engine {

rx::Observable<bool> Toggle::OnValueChangedAsObservable()
{
    return SignalStream<bool>(this, &Toggle::valueChanged);
}

void Toggle::SetGraphic(Graphic* g)
{
    _graphic = g;
}

void Toggle::SetIsOn(bool v)
{
    Set(v, true);
}

void Toggle::SetIsOnWithoutNotify(bool v)
{
    Set(v, false);
}

void Toggle::Set(bool value, bool notify)
{
    if (_isOn == value)
        return;
    // Stored before anyone is told: a listener that sets the same value again returns at the test
    // above, which ends the recursion.
    _isOn = value;
    if (_group && _isOn && isActiveAndEnabled())
        _group->NotifyToggleOn(this, notify);
    if (!notify)
        return;
    // A listener may destroy this toggle, so self is tested before the second event touches a
    // member.
    Ref<Toggle> self(this);
    _onValueChanged.Invoke(_isOn);
    if (self)
        _valueChanged.Emit(_isOn);
}

void Toggle::SetGroup(ToggleGroup* g)
{
    // The old group must drop this toggle before _group is overwritten, or it would go on
    // switching it.
    if (_group)
        _group->UnregisterToggle(this);
    _group = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (_isOn)
            g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (!IsActive() || !IsInteractable())
        return;
    if (_isOn && _group && !_group->allowSwitchOff())
        return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (_group)
        _group->RegisterToggle(this);
}

void Toggle::OnDisable()
{
    Selectable::OnDisable();
    if (_group)
        _group->UnregisterToggle(this);
}

void Toggle::OnDestroy()
{
    if (_group)
        _group->UnregisterToggle(this);
}

} // namespace engine
