/*
 * Each enabling fetches the user model afresh, connects the three buttons and draws both switches
 * from the stored flags. A click on a switch passes the negated flag to its toggle method, which
 * redraws the switch and then keeps the new value; the policy one also decides whether continuing
 * is possible. Continuing writes to the model, if there is one, and hides the popup.
 */
#include "services/consent/GDPRPopupPresenter.h"

#include "engine/GameObject.h"
#include "services/ui/widgets/ToggleButtonPresenter.h"

void GDPRPopupPresenter::OnEnable()
{
    // Continuing starts blocked at each enabling, and OnTogglePrivacyPolicy lifts the block.
    if (auto* button = _continueButton.Get())
        button->SetInteractable(false);
    _userModel = UserModelSource ? UserModelSource() : nullptr;
    engine::Ref<GDPRPopupPresenter> self(this);
    if (auto* button = _continueButton.Get())
        _continueClicks = button->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnContinue();
        });
    if (auto* button = _notificationButton.Get())
        _notificationClicks = button->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnToggleNotification(!s->_enableNotification, true);
        });
    if (auto* button = _privacyPolicyButton.Get())
        _policyClicks = button->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnTogglePrivacyPolicy(!s->_acceptPolicy, true);
        });
    // Drawn directly and not through the toggle methods, so opening the popup neither writes to
    // the model nor unblocks continuing.
    OnSetToggleButton(_notificationButton.Get(), _enableNotification, false);
    OnSetToggleButton(_privacyPolicyButton.Get(), _acceptPolicy, false);
}

void GDPRPopupPresenter::OnToggleNotification(bool on, bool delayEffect)
{
    OnSetToggleButton(_notificationButton.Get(), on, delayEffect);
    _enableNotification = on;
    if (_userModel)
        _userModel->SetNotification(on);
}

void GDPRPopupPresenter::OnTogglePrivacyPolicy(bool on, bool delayEffect)
{
    OnSetToggleButton(_privacyPolicyButton.Get(), on, delayEffect);
    _acceptPolicy = on;
    if (auto* button = _continueButton.Get())
        button->SetInteractable(on);
}

void GDPRPopupPresenter::OnSetToggleButton(engine::Button* button, bool on, bool delayEffect)
{
    if (!button)
        return;
    if (auto* effect = button->GetComponent<ToggleButtonPresenter>())
        effect->OnTurnOnOrOffControlButtonEffect(on, delayEffect);
}

void GDPRPopupPresenter::OnContinue()
{
    // With no model nothing is stored or sent, and the popup closes all the same.
    if (_userModel) {
        // The consent is kept on the device first, whatever becomes of the request.
        _userModel->SetIsAcceptGDPR(true);
        _userModel->SaveCache();
        _userModel->PutUserTermsAndPolicy(_acceptPolicy);
    }
    gameObject()->SetActive(false);
}
