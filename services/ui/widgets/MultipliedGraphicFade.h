#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

#include <functional>

// Fades a graphic between a hidden and a visible colour; while shown it catches touches and can
// run a click callback (the dimmed background of popups and overlays).
class MultipliedGraphicFade : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Color hiddenColor{0, 0, 0, 0};
    engine::Color visibleColor{0, 0, 0, 1};
    float lerpValue{0};
    float defaultTransitionTime{0.25f};
    engine::tween::EaseType defaultEase{engine::tween::EaseType::Linear};

    void SetVisibleColor(const engine::Color& color) { visibleColor = color; }
    float DefaultTransitionTime() const { return defaultTransitionTime; }

    void SetValue(float fromValue, float toValue, float time, engine::tween::EaseType easeType);
    void UpdateValue(float value);
    void Show() { Show(nullptr); }
    void Show(std::function<void()> onClick);
    void Hide();

    void OnPointerClick(engine::PointerEventData&) override;
    // The editor's validation step: the graphic shows the colour at the current value.
    void OnValidate();

    float targetValue() const { return _targetValue; }

protected:
    void OnDisable() override;

private:
    engine::Graphic* GetGraphic();

    engine::Ref<engine::Graphic> _graphic;
    float _targetValue{0};
    std::function<void()> _onClick;
    engine::tween::TweenHandle _tween;
};
