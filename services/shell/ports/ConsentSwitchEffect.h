#pragma once

// The on/off look of a consent switch button; the switch widget on the button implements it.
class ConsentSwitchEffect {
public:
    virtual ~ConsentSwitchEffect() = default;
    virtual void OnTurnOnOrOffControlButtonEffect(bool chooseOn, bool delayEffect) = 0;
};
