#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SceneSingleton.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"

#include <string>

// The one loading overlay of the run: an animated logo over a dimmed background that blocks
// touches. Partial leaves the bottom navigation strip usable; full screen covers everything.
// It is not counted: one Stop hides it whatever the number of Plays, and every scene load hides it.
class LoadingIndicatorPresenter : public SceneSingleton<LoadingIndicatorPresenter> {
public:
    inline static const std::string kTAG = "LoadingIndicatorPresenter";
    // The tag the session looks the overlay's object up by.
    inline static const std::string kObjectTag = "LoadingIndicator";
    // Canvas units of the navigation strip a partial overlay leaves uncovered.
    static constexpr float kNavigationBarHeight = 145;

    // Set in the scene.
    engine::Ref<engine::Animator> _indicatorAnimation;
    engine::Ref<engine::Transform> _indicatorLogo;
    engine::Ref<MultipliedGraphicFade> _backgroundFade;
    // Derived from the above when not set.
    engine::Ref<engine::CanvasGroup> _logoCanvasGroup;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::RectTransform> _backgroundTransform;

    void PlayLoadingIndicator();
    void PlayFullScreenLoadingIndicator();
    void StoploadingIndicator();
    void CachedObject();

    // Whether the overlay is shown (a Play since the last Stop).
    bool IsPlaying() const { return _isPlaying; }
    bool IsBlockingInput() const;

protected:
    void Awake() override;

private:
    void Play(engine::Vector2 offsetMin);
    void SetLoading(bool loading);

    engine::rx::Subscription _delayEnableRaycast;
    engine::Connection _sceneLoads;
    bool _isPlaying{false};
};
