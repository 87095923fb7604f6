/*
 * Holds a list of toggles and turns the others off when one goes on. Toggles add and remove
 * themselves as they are enabled and disabled, and report through NotifyToggleOn. The switching
 * loops run over the copy made by toggles().
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t)
{
    // Entries whose toggle is gone are dropped here, and the search below keeps a toggle from
    // being listed twice.
    std::erase_if(_toggles, [](const Ref<Toggle>& r) { return !r; });
    if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end())
        _toggles.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t)
{
    std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const
{
    // A separate vector, so a listener that registers or unregisters a toggle does not disturb a
    // caller's loop.
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (r)
            out.push_back(r.Get());
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback)
{
    for (Toggle* t : toggles())
        if (t != on) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const
{
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    // While the loop runs, listeners see switching off allowed, so an EnsureValidState call from
    // one of them turns nothing on. The previous setting returns afterwards.
    bool old = _allowSwitchOff;
    _allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState()
{
    auto all = toggles();
    // The front entry is the one registered earliest among those still listed.
    if (!_allowSwitchOff && !AnyTogglesOn() && !all.empty())
        all.front()->SetIsOn(true);
}

} // namespace engine
