#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {

class Toggle;

// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool v) { _allowSwitchOff = v; }

    void RegisterToggle(Toggle*);
    void UnregisterToggle(Toggle*);
    // Turns the others off (raising their value change).
    void NotifyToggleOn(Toggle*, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With switching off not allowed and none on, the first active toggle goes on.
    void EnsureValidState();

private:
    bool _allowSwitchOff{false};
    std::vector<Ref<Toggle>> _toggles;
};

} // namespace engine
