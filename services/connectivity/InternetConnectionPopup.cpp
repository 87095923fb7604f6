/*
 * Shows or hides a popup through its canvas group: input switches straight away while a tween
 * carries the alpha to its end, and the retry button asks the connectivity service to probe again.
 */
#include "services/connectivity/InternetConnectionPopup.h"

#include "engine/tween/Tween.h"
#include "services/connectivity/InternetConnectionService.h"

using engine::tween::Tween;

void InternetConnectionPopup::OnEnable()
{
    if (!_retryButton)
        return;
    engine::Ref<InternetConnectionPopup> self(this);
    _retryClicks = _retryButton->clicked().Connect([self] {
        if (auto* s = self.Get())
            s->OnTapToRetry();
    });
}

void InternetConnectionPopup::ShowPopup(bool beShown)
{
    if (auto* group = _connectionPopupCanvasGroup.Get()) {
        group->SetInteractable(beShown);
        group->SetBlocksRaycasts(beShown);
    }
    // Ends a fade still under way, so that two tweens do not both write the alpha. The new one
    // starts from 0 or 1, whatever the alpha was.
    Tween::Stop(this);
    engine::Ref<InternetConnectionPopup> self(this);
    Tween::Value<float>(this, beShown ? 0.f : 1.f, beShown ? 1.f : 0.f,
                        {kFadeTime, 0, engine::tween::EaseType::Linear}, [self](const float& v) {
                            if (auto* s = self.Get())
                                s->UpdateAlphaValue(v);
                        });
}

void InternetConnectionPopup::UpdateAlphaValue(float value)
{
    if (auto* group = _connectionPopupCanvasGroup.Get())
        group->SetAlpha(value);
}

void InternetConnectionPopup::OnTapToRetry()
{
    if (auto* service = InternetConnectionService::Instance())
        service->RetryCheckInternet();
}
