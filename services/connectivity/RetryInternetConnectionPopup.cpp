#include "services/connectivity/RetryInternetConnectionPopup.h"

#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"

using engine::tween::Tween;

void RetryInternetConnectionPopup::Start()
{
    engine::Ref<RetryInternetConnectionPopup> self(this);
    if (auto* button = _retryButton.Get())
        _retryClicks = button->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnTapToRetry();
        });
    if (!Session)
        Session = engine::FindObjectOfType<ConnectionErrorSource>();
    if (auto* session = Session.Get())
        _errorToken = session->ConnectionErrorEvent().Add([self](std::function<void()> retry) {
            if (auto* s = self.Get())
                s->OnInternetErrorHandler(std::move(retry));
        });
}

void RetryInternetConnectionPopup::OnDestroy()
{
    if (auto* session = Session.Get())
        session->ConnectionErrorEvent().Remove(_errorToken);
    _errorToken = {};
}

void RetryInternetConnectionPopup::OnInternetErrorHandler(std::function<void()> retryAction)
{
    _currentRetry = std::move(retryAction);
    ShowPopup(true);
}

void RetryInternetConnectionPopup::ShowPopup(bool beShown)
{
    if (auto* group = _retryPopupCanvasGroup.Get()) {
        group->SetInteractable(beShown);
        group->SetBlocksRaycasts(beShown);
    }
    Tween::Stop(this);
    engine::Ref<RetryInternetConnectionPopup> self(this);
    Tween::Value<float>(this, beShown ? 0.f : 1.f, beShown ? 1.f : 0.f,
                        {kFadeTime, 0, engine::tween::EaseType::Linear}, [self](const float& v) {
                            if (auto* s = self.Get())
                                s->UpdateAlphaValue(v);
                        });
}

void RetryInternetConnectionPopup::UpdateAlphaValue(float value)
{
    if (auto* group = _retryPopupCanvasGroup.Get())
        group->SetAlpha(value);
}

void RetryInternetConnectionPopup::OnTapToRetry()
{
    // The action stays kept: a second tap after a second failure with no new action retries again.
    if (_currentRetry) {
        auto retry = _currentRetry;
        retry();
    }
    ShowPopup(false);
}
