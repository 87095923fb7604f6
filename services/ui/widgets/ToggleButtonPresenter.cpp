/*
 * Slides a switch's knob to the mirrored side of its track and scales the off circle to 0 or 1, at
 * once or through two tweens. The tweens feed the same two step methods that the immediate path
 * calls, so both paths aim at the same end state.
 */
#include "services/ui/widgets/ToggleButtonPresenter.h"

#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;
using engine::tween::BindMethod;
using engine::tween::Tween;

void ToggleButtonPresenter::OnTurnOnOrOffControlButtonEffect(bool chooseOn, bool delayEffect)
{
    // Stored before the knob check, so IsShownOn follows the request even without a knob.
    _shownOn = chooseOn;
    auto* knob = _imageToggle.Get();
    if (!knob)
        return;
    // Both sides come from the knob's distance to the track's centre, so repeating a state
    // animates it again from the other side.
    const Vector2 position = knob->anchoredPosition();
    // A knob resting at -30 or at 30 gives 30: on runs from -30 to 30, off from 30 to -30.
    const float x = std::fabs(position.x);
    const float y = position.y;
    const Vector3 scaleFrom = chooseOn ? Vector3{1, 1, 1} : Vector3{0, 0, 0};
    const Vector3 scaleTo = chooseOn ? Vector3{0, 0, 0} : Vector3{1, 1, 1};
    const Vector2 moveFrom = chooseOn ? Vector2{-x, y} : Vector2{x, y};
    const Vector2 moveTo = chooseOn ? Vector2{x, y} : Vector2{-x, y};

    if (!delayEffect) {
        OnFillCircleEffect(scaleTo);
        OnMoveObject(moveTo);
        return;
    }
    OnFillCircleEffect(scaleFrom);
    OnMoveObject(moveFrom);
    engine::tween::TweenOptions options;
    // The field sets the tweens' time, not a wait before they start.
    options.time = _delayFillEffect;
    Tween::Value<Vector3>(this, scaleFrom, scaleTo, options,
                          BindMethod(this, &ToggleButtonPresenter::OnFillCircleEffect));
    Tween::Value<Vector2>(this, moveFrom, moveTo, options,
                          BindMethod(this, &ToggleButtonPresenter::OnMoveObject));
}

void ToggleButtonPresenter::OnFillCircleEffect(const Vector3& scale)
{
    if (auto* circle = _imageOff.Get())
        circle->SetLocalScale(scale);
}

void ToggleButtonPresenter::OnMoveObject(const Vector2& position)
{
    if (auto* knob = _imageToggle.Get())
        knob->SetAnchoredPosition(position);
}
