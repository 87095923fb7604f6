#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "services/shell/ports/ConsentUserModel.h"

#include <functional>

// The consent step of the first-time experience: a notifications switch and a privacy-policy
// switch; continuing, allowed only once the policy is switched on here, stores the consent on the
// device and sends the policy choice to the backend.
class GDPRPopupPresenter : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _notificationButton;
    engine::Ref<engine::Button> _privacyPolicyButton;
    bool _acceptPolicy{false};
    bool _enableNotification{false};
    // How the session's core model is reached when the popup is enabled.
    std::function<ConsentUserModel*()> UserModelSource;

    void OnToggleNotification(bool on, bool delayEffect);
    void OnTogglePrivacyPolicy(bool on, bool delayEffect);
    void OnSetToggleButton(engine::Button* button, bool on, bool delayEffect);
    void OnContinue();

protected:
    void OnEnable() override;

private:
    ConsentUserModel* _userModel{nullptr};
    engine::Connection _continueClicks;
    engine::Connection _notificationClicks;
    engine::Connection _policyClicks;
};
