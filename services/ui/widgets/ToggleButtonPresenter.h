#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// An animated on/off switch: the knob slides across its track and the off circle shrinks or
// grows. The owning screen holds the button and tells this component which state to show.
class ToggleButtonPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _buttonControl;
    engine::Ref<engine::Transform> _imageOff;
    engine::Ref<engine::RectTransform> _imageToggle;
    float _delayFillEffect{0.1f};

    void OnTurnOnOrOffControlButtonEffect(bool chooseOn, bool delayEffect);
    // The side it was last told to show (off until told).
    bool IsShownOn() const { return _shownOn; }

    // Tween steps.
    void OnFillCircleEffect(const engine::Vector3& scale);
    void OnMoveObject(const engine::Vector2& position);

private:
    bool _shownOn{false};
};
