#include "services/session/RetryDownloadPopup.h"

#include "engine/tween/Tween.h"
#include "services/session/PersistentService.h"

using engine::tween::Tween;

void RetryDownloadPopup::Start()
{
    engine::Ref<RetryDownloadPopup> self(this);
    if (auto* button = _retryButton.Get())
        _retryClicks = button->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnTapToRetry();
        });
    _session = PersistentService::Instance();
    if (auto* session = _session.Get())
        _errorToken = session->OnDownloadErrorEvent.Add([self](std::function<void()> retry) {
            if (auto* s = self.Get())
                s->OnInternetErrorHandler(std::move(retry));
        });
}

void RetryDownloadPopup::OnDestroy()
{
    if (auto* session = _session.Get())
        session->OnDownloadErrorEvent.Remove(_errorToken);
    _errorToken = {};
}

void RetryDownloadPopup::OnInternetErrorHandler(std::function<void()> retryAction)
{
    _currentRetry = std::move(retryAction);
    ShowPopup(true);
}

void RetryDownloadPopup::ShowPopup(bool beShown)
{
    if (auto* group = _retryPopupCanvasGroup.Get()) {
        group->SetInteractable(beShown);
        group->SetBlocksRaycasts(beShown);
    }
    Tween::Stop(this);
    engine::Ref<RetryDownloadPopup> self(this);
    Tween::Value<float>(this, beShown ? 0.f : 1.f, beShown ? 1.f : 0.f,
                        {kFadeTime, 0, engine::tween::EaseType::Linear}, [self](const float& v) {
                            if (auto* s = self.Get())
                                s->UpdateAlphaValue(v);
                        });
}

void RetryDownloadPopup::UpdateAlphaValue(float value)
{
    if (auto* group = _retryPopupCanvasGroup.Get())
        group->SetAlpha(value);
}

void RetryDownloadPopup::OnTapToRetry()
{
    // The action stays kept; a copy runs, since the action may raise a new failure that replaces it.
    if (_currentRetry) {
        auto retry = _currentRetry;
        retry();
    }
    ShowPopup(false);
}
