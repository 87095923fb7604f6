/*
 * Listens for a failure event that carries a retry action, keeps the latest action and fades the
 * popup in; a tap fades it out and runs the action. Subclasses supply the event: Start calls
 * FindErrorSource before ErrorEvent, then collects a failure raised earlier.
 */
#include "services/connectivity/RetryActionPopup.h"

#include "engine/tween/Tween.h"

using engine::tween::Tween;

void RetryActionPopup::Start()
{
    engine::Ref<RetryActionPopup> self(this);
    if (auto* button = _retryButton.Get())
        _retryClicks = button->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnTapToRetry();
        });
    FindErrorSource();
    if (auto* event = ErrorEvent())
        _errorToken = event->Add([self](std::function<void()> retry) {
            if (auto* s = self.Get())
                s->OnInternetErrorHandler(std::move(retry));
        });
    // Asked for last, once the listener is in place, and handled exactly like a failure that
    // arrives through the event.
    if (auto retry = TakeUnheardRetry())
        OnInternetErrorHandler(std::move(retry));
}

void RetryActionPopup::OnDestroy()
{
    // The event is looked up again rather than kept, since its owner may already be gone and
    // ErrorEvent() then gives null.
    if (auto* event = ErrorEvent())
        event->Remove(_errorToken);
    _errorToken = {};
}

void RetryActionPopup::OnInternetErrorHandler(std::function<void()> retryAction)
{
    _currentRetry = std::move(retryAction);
    ShowPopup(true);
}

void RetryActionPopup::ShowPopup(bool beShown)
{
    if (auto* group = _retryPopupCanvasGroup.Get()) {
        group->SetInteractable(beShown);
        group->SetBlocksRaycasts(beShown);
    }
    // When a retry fails at once, this ends the fade-out that OnTapToRetry has just begun, so it
    // does not work against the new fade-in.
    Tween::Stop(this);
    engine::Ref<RetryActionPopup> self(this);
    Tween::Value<float>(this, beShown ? 0.f : 1.f, beShown ? 1.f : 0.f,
                        {kFadeTime, 0, engine::tween::EaseType::Linear}, [self](const float& v) {
                            if (auto* s = self.Get())
                                s->UpdateAlphaValue(v);
                        });
}

void RetryActionPopup::UpdateAlphaValue(float value)
{
    if (auto* group = _retryPopupCanvasGroup.Get())
        group->SetAlpha(value);
}

void RetryActionPopup::OnTapToRetry()
{
    // Hidden first: an action that fails again at once shows the popup again with its new action.
    // The action stays kept; a copy runs, since the action may raise a new failure that replaces it.
    ShowPopup(false);
    if (_currentRetry) {
        auto retry = _currentRetry;
        retry();
    }
}
