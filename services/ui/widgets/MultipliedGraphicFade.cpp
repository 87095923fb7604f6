/*
 * Blends a graphic between its hidden and visible colours, at once or through a tween that feeds
 * UpdateValue. Show and Hide both start from the current lerpValue, and a click goes to the
 * callback last given to Show.
 */
#include "services/ui/widgets/MultipliedGraphicFade.h"

#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"

#include <algorithm>

using engine::tween::Tween;

engine::Graphic* MultipliedGraphicFade::GetGraphic()
{
    // Looked up on first use, so the fade works whichever method is called first.
    if (!_graphic)
        _graphic = GetComponent<engine::Graphic>();
    return _graphic.Get();
}

void MultipliedGraphicFade::SetValue(float fromValue, float toValue, float time,
                                     engine::tween::EaseType easeType)
{
    if (auto* graphic = GetGraphic())
        graphic->SetRaycastTarget(true);
    if (time <= 0) {
        UpdateValue(toValue);
        return;
    }
    // Kept for OnDisable, which jumps here if the tween is cut short.
    _targetValue = toValue;
    engine::tween::TweenOptions options;
    options.time = time;
    options.ease = easeType;
    _tween = Tween::Value<float>(this, fromValue, toValue, options,
                                 engine::tween::BindMethod(this, &MultipliedGraphicFade::UpdateValue));
}

void MultipliedGraphicFade::UpdateValue(float value)
{
    // Stored unclamped; only the colour blend is limited to 0 to 1, so an ease that overshoots
    // cannot push it past either end.
    lerpValue = value;
    if (auto* graphic = GetGraphic())
        graphic->SetColor(engine::Color::Lerp(hiddenColor, visibleColor, std::clamp(value, 0.0f, 1.0f)));
}

void MultipliedGraphicFade::Show(std::function<void()> onClick)
{
    _onClick = std::move(onClick);
    SetValue(lerpValue, 1, defaultTransitionTime, defaultEase);
    if (auto* graphic = GetGraphic())
        graphic->SetRaycastTarget(true);
}

void MultipliedGraphicFade::Hide()
{
    // Must run before the raycast target is turned off below, because SetValue turns it on.
    SetValue(lerpValue, 0, defaultTransitionTime, defaultEase);
    // Hidden, it lets touches through to what lies below.
    if (auto* graphic = GetGraphic())
        graphic->SetRaycastTarget(false);
    _onClick = nullptr;
}

void MultipliedGraphicFade::OnPointerClick(engine::PointerEventData&)
{
    if (_onClick) {
        auto callback = _onClick; // the callback may hide this fade and drop itself
        callback();
    }
}

void MultipliedGraphicFade::OnValidate()
{
    UpdateValue(lerpValue);
}

// Settles an interrupted fade at its end: one going from 0 to 1 and stopped at 0.4 is set to 1.
void MultipliedGraphicFade::OnDisable()
{
    if (!_tween.IsRunning())
        return;
    Tween::Stop(this);
    UpdateValue(_targetValue);
}
