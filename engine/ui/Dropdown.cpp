/*
 * Holds the options, the selected index and the open state, and announces changes of the last two.
 * Both setters go through Set, which updates the caption before any listener runs. The list itself
 * is not built here: listeners of the shown signal learn when to open or close it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Dropdown::AddOptions(const std::vector<OptionData>& o)
{
    _options.insert(_options.end(), o.begin(), o.end());
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (auto& t : texts)
        _options.push_back({t, nullptr});
    RefreshShownValue();
}

// Resets the index to 0 without raising a value change, even if another option was selected.
void Dropdown::ClearOptions()
{
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int index)
{
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index)
{
    Set(index, false);
}

void Dropdown::Set(int index, bool notify)
{
    if (_options.empty())
        return;
    index = std::clamp(index, 0, static_cast<int>(_options.size()) - 1);
    // Compared after clamping: with three options and index 2 selected, asking for 9 becomes 2 and
    // raises nothing.
    if (index == _value)
        return;
    _value = index;
    RefreshShownValue();
    if (!notify)
        return;
    // A scene listener may destroy the dropdown, so the signal is sent only if it still exists.
    Ref<Dropdown> self(this);
    _onValueChanged.Invoke(index);
    if (self)
        _valueChanged.Emit(index);
}

void Dropdown::SetCaptionText(Text* t)
{
    _caption = t;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    // An empty list leaves index 0 out of range, and the caption is blanked.
    if (auto* c = _caption.Get())
        c->SetText(_value < static_cast<int>(_options.size()) ? _options[static_cast<size_t>(_value)].text : "");
}

void Dropdown::Show()
{
    if (_expanded || !IsActive() || !IsInteractable())
        return;
    _expanded = true;
    _shown.Emit(true);
}

void Dropdown::Hide()
{
    if (!_expanded)
        return;
    _expanded = false;
    _shown.Emit(false);
}

void Dropdown::Choose(int index)
{
    if (!_expanded)
        return;
    Ref<Dropdown> self(this);
    // Choosing the option already selected raises no value change, but the list still closes.
    SetValue(index);
    if (self)
        Hide();
}

void Dropdown::OnPointerClick(PointerEventData&)
{
    if (_expanded)
        Hide();
    else
        Show();
}

} // namespace engine
