#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/CanvasGroup.h"

// Fades its canvas in from transparent each time it is enabled.
class FadeInTransition : public engine::Component {
public:
    float _fadeInTime{1};

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};
