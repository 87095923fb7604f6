/*
 * Switches the popup's input at once and lets its alpha follow through a tween. Start keeps the
 * token that the derived class's Subscribe returns, and OnDestroy hands it back to Unsubscribe, so
 * a derived class supplies only the event.
 */
#include "training/missions/MissionPopupPresenter.h"

#include "engine/tween/Tween.h"
#include "training/ClickBinding.h"

void MissionPopupPresenter::Start()
{
    _token = Subscribe();
    BindClick(_cancelButton.Get(), this, &MissionPopupPresenter::OnCancel);
}

void MissionPopupPresenter::OnDestroy()
{
    if (_token)
        Unsubscribe(_token);
    _token = {};
}

void MissionPopupPresenter::ShowPopup(bool beShown)
{
    _shown = beShown;
    if (auto* group = _canvasGroup.Get()) {
        // Set before the fade, so a popup being hidden takes no more clicks while it is still
        // visible.
        group->SetInteractable(beShown);
        group->SetBlocksRaycasts(beShown);
    }
    // A show during a hide's fade starts again from 0.
    engine::tween::Tween::Stop(this);
    engine::tween::TweenOptions options;
    options.time = 0.25f;
    options.ease = engine::tween::EaseType::Linear;
    engine::tween::Tween::Value<float>(this, beShown ? 0.0f : 1.0f, beShown ? 1.0f : 0.0f, options,
                                       [self = engine::Ref<MissionPopupPresenter>(this)](float alpha) {
                                           // The popup can be gone before the tween's next step.
                                           if (auto* popup = self.Get())
                                               popup->UpdateAlphaValue(alpha);
                                       });
}

void MissionPopupPresenter::UpdateAlphaValue(float value)
{
    if (auto* group = _canvasGroup.Get())
        group->SetAlpha(value);
}
