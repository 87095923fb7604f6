/*
 * Moves the marker in, lets it rest and moves it out again. Each step starts the next from its
 * completion callback: appear, idle, disable, then the object is switched off. All tweens are
 * started on this component, so OnDisable can cancel the running step, and the chain with it, by
 * one Stop.
 */
#include "training/guidelines/GuidelinesMarkPresenter.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

using engine::tween::EaseType;
using engine::tween::Tween;
using engine::tween::TweenOptions;

void GuidelinesMarkPresenter::Awake()
{
    if (!_rectTransform)
        _rectTransform = engine::Ref<engine::RectTransform>{GetComponent<engine::RectTransform>()};
    // Half of the height difference is added, so the resting place follows the screen: on one 200
    // units taller than LocalScreenHeight the marker starts 100 above BeginPositionY.
    _startPositionY =
        BeginPositionY + (static_cast<float>(engine::Screen::height()) - LocalScreenHeight) * 0.5f;
    GuidelinesMarkOnUpdatePosition(_startPositionY);
}

float GuidelinesMarkPresenter::PositionY() const
{
    auto* rect = _rectTransform.Get();
    return rect ? rect->anchoredPosition().y : 0;
}

void GuidelinesMarkPresenter::GuidelinesMarkOnUpdatePosition(float y)
{
    if (auto* rect = _rectTransform.Get())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void GuidelinesMarkPresenter::PlayAnimationAppear()
{
    gameObject()->SetActive(true);
    TweenOptions options;
    options.time = kAppearSeconds;
    options.delay = kAppearDelay;
    options.ease = EaseType::InOutElastic;
    engine::Ref<GuidelinesMarkPresenter> self{this};
    Tween::Value<float>(
        this, _startPositionY, EndPositionY, options,
        [self](const float& y) {
            if (auto* mark = self.Get())
                mark->GuidelinesMarkOnUpdatePosition(y);
        },
        [self] {
            if (auto* mark = self.Get())
                mark->PlayAnimationIdle();
        });
}

void GuidelinesMarkPresenter::PlayAnimationIdle()
{
    // A wait: the request carries no opacity, so the marker keeps its look.
    TweenOptions options;
    // The step callback is empty; only the completion counts, after kIdleDelay plus kIdleSeconds.
    options.time = kIdleSeconds;
    options.delay = kIdleDelay;
    engine::Ref<GuidelinesMarkPresenter> self{this};
    Tween::Run(
        this, options, {}, [](float) {},
        [self] {
            if (auto* mark = self.Get())
                mark->DisableGuidelineMark();
        });
}

void GuidelinesMarkPresenter::DisableGuidelineMark()
{
    TweenOptions options;
    options.time = kDisableSeconds;
    options.ease = EaseType::InOutSine;
    engine::Ref<GuidelinesMarkPresenter> self{this};
    // Starts from where the marker is now, not from EndPositionY, so it does not jump if the two
    // differ.
    Tween::Value<float>(
        this, PositionY(), _startPositionY, options,
        [self](const float& y) {
            if (auto* mark = self.Get())
                mark->GuidelinesMarkOnUpdatePosition(y);
        },
        [self] {
            if (auto* mark = self.Get())
                mark->DisbaleAnimation();
        });
}

void GuidelinesMarkPresenter::DisbaleAnimation()
{
    gameObject()->SetActive(false);
}

void GuidelinesMarkPresenter::OnDisable()
{
    // A parent hid while the marker was still showing: back to rest, and off.
    if (!gameObject()->activeSelf())
        return;
    // The chain is cut before the position is reset, or a running tween could move the marker
    // again. Switching the object itself off keeps it hidden when the parent returns, until
    // PlayAnimationAppear.
    Tween::Stop(this);
    GuidelinesMarkOnUpdatePosition(_startPositionY);
    gameObject()->SetActive(false);
}
