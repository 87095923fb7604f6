/*
 * Shows and hides one overlay by moving three things together: the background's fade, the logo's
 * alpha with its animator flag, and whether the background image catches touches. Both public
 * plays share one routine and differ only in the bottom inset. A stop starts the fade-out and, if
 * the image was catching touches, leaves a timer that releases them when the fade time is over.
 * The image's raycast flag therefore doubles as the state that tells a stop whether there is
 * anything to wait for.
 */
#include "services/loading/LoadingIndicatorPresenter.h"

#include "engine/SceneManager.h"
#include "engine/rx/FrameStreams.h"
#include "foundation/DesignedWaits.h"

void LoadingIndicatorPresenter::Awake()
{
    SceneSingleton::Awake();
    // A duplicate that did not become the registered instance leaves here, before it changes the
    // overlay or listens to scene loads.
    if (Registered() != this)
        return;
    CachedObject();
    // Never shown yet, so there is no fade to wait for: touches pass from the first frame (a scene
    // whose data is already in would otherwise swallow its first taps).
    if (auto* image = _backgroundImage.Get())
        image->SetRaycastTarget(false);
    // With the flag just cleared, this stop takes the non-blocking path and starts no timer.
    StoploadingIndicator();
    engine::Ref<LoadingIndicatorPresenter> self(this);
    _sceneLoads = engine::SceneManager::sceneLoaded().Connect([self](engine::Scene*, engine::LoadSceneMode) {
        if (auto* s = self.Get())
            s->StoploadingIndicator();
    });
}

// Fills only the references still unset. The order matters: the rectangle is looked up on the
// image, which may itself have been found one step earlier.
void LoadingIndicatorPresenter::CachedObject()
{
    if (!_logoCanvasGroup && _indicatorLogo)
        _logoCanvasGroup = _indicatorLogo->GetComponent<engine::CanvasGroup>();
    if (!_backgroundImage && _backgroundFade)
        _backgroundImage = _backgroundFade->GetComponent<engine::Image>();
    if (!_backgroundTransform && _backgroundImage)
        _backgroundTransform = _backgroundImage->GetComponent<engine::RectTransform>();
}

void LoadingIndicatorPresenter::PlayLoadingIndicator()
{
    Play({0, kNavigationBarHeight});
}

void LoadingIndicatorPresenter::PlayFullScreenLoadingIndicator()
{
    Play({0, 0});
}

void LoadingIndicatorPresenter::Play(engine::Vector2 offsetMin)
{
    if (auto* rect = _backgroundTransform.Get()) {
        // The minimum offset is the lower-left corner's: {0, 145} lifts the bottom edge by 145
        // units, {0, 0} leaves it on the anchor.
        rect->SetOffsetMin(offsetMin);
        rect->SetOffsetMax({0, 0});
    }
    if (auto* fade = _backgroundFade.Get())
        fade->Show();
    SetLoading(true);
    if (auto* image = _backgroundImage.Get())
        image->SetRaycastTarget(true);
    // A hide's pending release would otherwise let touches through the overlay shown now.
    _delayEnableRaycast.Dispose();
    _isPlaying = true;
}

void LoadingIndicatorPresenter::StoploadingIndicator()
{
    // Read before the flag is written below. A second stop during the fade still finds it true, so
    // it drops the running timer and starts a new one with the full delay.
    const bool wasBlocking = IsBlockingInput();
    if (auto* fade = _backgroundFade.Get())
        fade->Hide();
    SetLoading(false);
    _isPlaying = false;
    _delayEnableRaycast.Dispose();
    auto* image = _backgroundImage.Get();
    if (!image)
        return;
    // The fading background keeps catching touches until it is gone.
    image->SetRaycastTarget(wasBlocking);
    if (!wasBlocking)
        return;
    const float delay = _backgroundFade ? _backgroundFade->DefaultTransitionTime() : 0.f;
    engine::Ref<LoadingIndicatorPresenter> self(this);
    _delayEnableRaycast = DesignedWaits::Timer("loading overlay fade", delay).Subscribe([self](int64_t) {
        auto* s = self.Get();
        if (!s)
            return;
        if (auto* background = s->_backgroundImage.Get())
            background->SetRaycastTarget(false);
        s->_delayEnableRaycast = {};
    });
    _delayEnableRaycast.AddTo(this);
}

bool LoadingIndicatorPresenter::IsBlockingInput() const
{
    auto* image = _backgroundImage.Get();
    return image && image->raycastTarget();
}

void LoadingIndicatorPresenter::SetLoading(bool loading)
{
    if (auto* group = _logoCanvasGroup.Get())
        group->SetAlpha(loading ? 1.f : 0.f);
    if (auto* animator = _indicatorAnimation.Get())
        animator->SetBool("isLoading", loading);
}
