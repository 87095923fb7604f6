#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/rx/Rx.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

// A banner shown once per installation to a trainee on mobile data, when the remote flag allows:
// it slides in, offers the system Wi-Fi settings, stays a few seconds and slides out.
class WifiSlideReminder : public engine::Component {
public:
    inline static const std::string kTAG = "WifiSlideReminder";
    static constexpr float kSlideDelay = 0.5f;
    static constexpr float kSlideTime = 0.75f;

    // Set in the scene.
    engine::Ref<engine::Button> _wifiReminderButton;
    engine::Ref<engine::Transform> _wifiReminderDest;
    engine::Ref<engine::Text> _wifiReminderContent;
    // The keys of the banner text's two localised parts, shown as "{first} {second}".
    std::string _wifiReminderFirstKey;
    std::string _wifiReminderSecondKey;
    float _reminderDuration{3};

    bool IsEnableWifiSetting() const { return _isCarrierDataNetwork; }

    void ActivateWifiSlideReminder();
    // Opens the system Wi-Fi settings through an intent started from the current activity.
    // Throws when the platform cannot (no device).
    void OpenWifiSetting();

protected:
    void Start() override;

private:
    void SlideDown();
    void SlideRight();
    void OnWifiButtonClicked();

    bool _isCarrierDataNetwork{false};
    engine::rx::Subscription _remoteSettingRet;
    engine::rx::Subscription _slideRightRet;
    engine::Connection _buttonClicks;
};
