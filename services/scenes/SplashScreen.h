#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"

// The first component that runs: it sets the log filter and, a quarter of a second after it
// starts, loads "Login". The logo animation is played only when the scene asks for it.
class SplashScreen : public engine::Component {
public:
    static constexpr float kLoginDelaySeconds = 0.25f;

    // Set in the scene.
    engine::Ref<engine::Transform> logoTransform;
    float splashScreenDuration{1};
    engine::Ref<engine::CanvasGroup> logoCanvasGroup;

    // Scales the logo from 0.7 to 1 over twice the duration and fades it in over the duration,
    // both after 0.1 s; the end of the fade loads "Login" unless the splash has already done so.
    void PlaySplashScreen();
    void OnUpdateLogoScale(float value);
    void OnUpdateLogoFade(float value);
    void OnCompleteLogoFade();

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine LoadLoginLater();
    void LoadLogin();

    bool _loginRequested{false};
};
