/*
 * Moves the app from the splash to the sign-in scene and can animate the logo. Two paths reach
 * LoadLogin, the timer begun in Start and the end of the fade begun by PlaySplashScreen, and the
 * flag there lets only the first of them load the scene.
 */
#include "services/scenes/SplashScreen.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/tween/Tween.h"
#include "services/scenes/SceneNames.h"

void SplashScreen::OnEnable()
{
    // A canvas group set in the scene, or found by an earlier enable, is left as it is, so its
    // alpha is not put back to 0.
    if (logoCanvasGroup || !logoTransform)
        return;
    logoCanvasGroup = logoTransform->gameObject()->GetComponent<engine::CanvasGroup>();
    if (logoCanvasGroup)
        logoCanvasGroup->SetAlpha(0);
}

void SplashScreen::Start()
{
    StartCoroutine(LoadLoginLater());
}

engine::Routine SplashScreen::LoadLoginLater()
{
    co_yield engine::WaitForSeconds{kLoginDelaySeconds};
    LoadLogin();
}

void SplashScreen::LoadLogin()
{
    // A second load would start the sign-in over again, with a second renewal or web view.
    if (_loginRequested)
        return;
    _loginRequested = true;
    engine::SceneManager::LoadSceneAsync(SceneNames::Login);
}

void SplashScreen::PlaySplashScreen()
{
    // The tweens may outlive the component, so their callbacks hold a Ref and test it before use.
    engine::Ref<SplashScreen> self(this);
    engine::tween::TweenOptions scale;
    // With a duration of 1, the fade ends 1.1 s after this call and the scale 2.1 s after it, so
    // the scene load never waits for the scale.
    scale.time = splashScreenDuration * 2;
    scale.delay = 0.1f;
    engine::tween::Tween::Value<float>(gameObject(), 0.7f, 1.0f, scale, [self](const float& v) {
        if (self)
            self->OnUpdateLogoScale(v);
    });
    engine::tween::TweenOptions fade;
    fade.time = splashScreenDuration;
    fade.delay = 0.1f;
    engine::tween::Tween::Value<float>(
        gameObject(), 0.0f, 1.0f, fade,
        [self](const float& v) {
            if (self)
                self->OnUpdateLogoFade(v);
        },
        [self] {
            if (self)
                self->OnCompleteLogoFade();
        });
}

void SplashScreen::OnUpdateLogoScale(float value)
{
    if (logoTransform)
        logoTransform->SetLocalScale({value, value, 0});
}

void SplashScreen::OnUpdateLogoFade(float value)
{
    if (logoCanvasGroup)
        logoCanvasGroup->SetAlpha(value);
}

void SplashScreen::OnCompleteLogoFade()
{
    LoadLogin();
}
