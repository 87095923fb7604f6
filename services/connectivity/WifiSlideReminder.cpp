/*
 * Slides a reminder into view when the device is on mobile data and the remote flag is on, then
 * slides it out after a while. Start waits for the remote settings, ActivateWifiSlideReminder
 * checks the network, and SlideDown, a timer and SlideRight follow one another through callbacks.
 * At the end the reminder is marked as shown in ScenesManager and its object destroyed; a tap on
 * its button opens the Wi-Fi settings.
 */
#include "services/connectivity/WifiSlideReminder.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"
#include "platform/Device.h"
#include "platform/intents/AndroidIntent.h"
#include "platform/reachability/Reachability.h"
#include "services/connectivity/RemoteSettingManager.h"
#include "services/scenes/ScenesManager.h"

#include <stdexcept>

using engine::tween::Tween;

namespace {

std::string TextOf(const std::string& key)
{
    // Without a device or a text for the key the result is empty, so the reminder still appears,
    // with that part blank.
    auto* device = platform::Device::Current();
    auto text = device ? device->localization().GetText(key) : std::nullopt;
    return text.value_or("");
}

} // namespace

void WifiSlideReminder::Start()
{
    if (ScenesManager::WasShowedWifiSlider() != 0) {
        engine::Destroy(gameObject());
        return;
    }
    if (auto* content = _wifiReminderContent.Get())
        content->SetText(TextOf(_wifiReminderFirstKey) + " " + TextOf(_wifiReminderSecondKey));
    engine::Ref<WifiSlideReminder> self(this);
    // Polls on each update because the settings arrive later. The subscription is dropped on the
    // first update that finds them Ready, so the flag is read once.
    _remoteSettingRet = engine::rx::EveryUpdate().Subscribe([self](int64_t) {
        auto* s = self.Get();
        auto* settings = RemoteSettingManager::Instance();
        if (!s || !settings || !settings->Ready)
            return;
        s->_remoteSettingRet.Dispose();
        if (settings->EnableWifiNotification)
            s->ActivateWifiSlideReminder();
    });
    _remoteSettingRet.AddTo(this);
}

void WifiSlideReminder::ActivateWifiSlideReminder()
{
    // Read once, at this moment: a later switch to mobile data does not bring the reminder up.
    _isCarrierDataNetwork = platform::Reachability::InternetReachability() ==
                            platform::NetworkReachability::ReachableViaCarrierDataNetwork;
    if (!_isCarrierDataNetwork)
        return;
    SlideDown();
    if (!_wifiReminderButton)
        return;
    engine::Ref<WifiSlideReminder> self(this);
    _buttonClicks = _wifiReminderButton->clicked().Connect([self] {
        if (auto* s = self.Get())
            s->OnWifiButtonClicked();
    });
}

void WifiSlideReminder::SlideDown()
{
    if (!_wifiReminderDest)
        return;
    engine::Ref<WifiSlideReminder> self(this);
    engine::tween::TweenOptions options;
    options.time = kSlideTime;
    options.delay = kSlideDelay;
    Tween::MoveTo(gameObject(), _wifiReminderDest->position(), options, [self] {
        auto* s = self.Get();
        if (!s)
            return;
        // Started when the slide has ended, so the whole _reminderDuration is spent in place.
        s->_slideRightRet = engine::rx::Timer(s->_reminderDuration).Subscribe([self](int64_t) {
            if (auto* r = self.Get())
                r->SlideRight();
        });
        s->_slideRightRet.AddTo(s);
    });
}

void WifiSlideReminder::SlideRight()
{
    _slideRightRet.Dispose();
    engine::Ref<WifiSlideReminder> self(this);
    engine::tween::TweenOptions options;
    options.time = kSlideTime;
    // Moves by one screen width: on a screen 1080 wide, x grows by 1080.
    Tween::MoveBy(gameObject(), {static_cast<float>(engine::Screen::width()), 0, 0}, options, [self] {
        auto* s = self.Get();
        if (!s)
            return;
        // Marked only after the slide out; if the object goes earlier, this run of the reminder
        // does not count as shown.
        ScenesManager::SetWasShowedWifiSlider(1);
        engine::Destroy(s->gameObject());
    });
}

void WifiSlideReminder::OnWifiButtonClicked()
{
    // Disabled before the settings open, so a second tap does not start them again.
    if (auto* button = _wifiReminderButton.Get())
        button->SetInteractable(false);
    OpenWifiSetting();
}

void WifiSlideReminder::OpenWifiSetting()
{
    auto* device = platform::Device::Current();
    if (!device)
        throw std::runtime_error("No Android activity to start the Wi-Fi settings from.");
    platform::AndroidIntent intent(platform::AndroidIntent::kActionWifiSettings);
    intent.StartFrom(device->window());
    intent.Dispose();
}
