/*
 * Covers how loss and return of the connection are detected, and the popups and banner shown to
 * the user about it. The probe tests run InternetConnectionService against a local server or a
 * refused port, and record its change events. The banner tests set the network type, the remote
 * flag and the stored preference, then advance time through the slide in and out. Network replies
 * are awaited by pumping the driver until a condition holds, while timers are moved on with
 * Advance.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/RectTransform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reachability/Reachability.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "platform/testing/TestDevice.h"
#include "services/connectivity/InternetConnectionPopup.h"
#include "services/connectivity/InternetConnectionService.h"
#include "services/connectivity/RemoteSettingManager.h"
#include "services/connectivity/RetryInternetConnectionPopup.h"
#include "services/connectivity/WifiSlideReminder.h"
#include "services/session/PersistentService.h"
#include "tests/engine/UiScene.h"
#include "tests/services/RetryPopupTestSupport.h"
#include "tests/services/ShellTestSupport.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::LogType;
using platform::NetworkReachability;

namespace {

class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        // Reads status on each request, so a test can change the reply code after the route is set
        // up.
        server.Route("GET", "/NetworkHelper/ping",
                     [this](const devserver::Request&) { return devserver::Response::Text("pong", status); });
        service = GameObject::Create("InternetConnectionService")->AddComponent<InternetConnectionService>();
        // Records each change event, so a repeated result that raised an event would show up as an
        // extra entry.
        service->OnInternetReachableChange.Add([this](bool v) { events.push_back(v); });
    }
    // Counts the pings that reached the local server; probes sent to a refused port are not among
    // them.
    size_t Pings() const { return server.Requests("GET", "/NetworkHelper/ping").size(); }
    bool Pump(const std::function<bool()>& done) { return http_test::PumpUntil(driver, done); }

    devserver::DevServer server;
    engine::testing::TestDriver driver;
    InternetConnectionService* service{nullptr};
    std::vector<bool> events;
    int status{200};
};

} // namespace

TEST_F(ProbeTest, ARefusedPortFlipsTheResultOnceAndStopsTheSchedule)
{
    // No ApiService exists in this test, so the fallback address is the one probed.
    service->_fallbackPingUrl = shelltest::RefusedUrl("NetworkHelper/ping");
    service->RetryCheckInternet();
    ASSERT_TRUE(Pump([&] { return !service->IsInternetAvailable(); }));
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "Can not access the internet"));

    // Longer than two 10 s periods: a schedule that was still running would have logged further
    // failures.
    driver.Advance(25);
    EXPECT_EQ(events, std::vector<bool>{false});
    size_t failures = 0;
    for (auto& e : driver.log().Entries(LogType::Warning))
        failures += e.message == "Can not access the internet";
    EXPECT_EQ(failures, 1u) << "no probe after a failure until the next retry";
}

TEST_F(ProbeTest, RetryProbesAtOnceFromTheApiBaseAndThenEveryPeriod)
{
    service->_fallbackPingUrl = shelltest::RefusedUrl("NetworkHelper/ping");
    service->RetryCheckInternet();
    ASSERT_TRUE(Pump([&] { return !service->IsInternetAvailable(); }));

    // Once an ApiService exists its base replaces the fallback, which still points to the refused
    // port. The retry can therefore succeed.
    shelltest::MakeApi(server);
    service->RetryCheckInternet();
    ASSERT_TRUE(Pump([&] { return service->IsInternetAvailable(); }));
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    EXPECT_EQ(service->pingUrl(), server.BaseUrl() + "NetworkHelper/ping");
    // One ping at once, without waiting for the first period to pass.
    EXPECT_EQ(Pings(), 1u);

    // Just past the 10 s period. Advance makes the next probe due, and the pump then waits for the
    // request to arrive.
    driver.Advance(10.1);
    ASSERT_TRUE(Pump([&] { return Pings() == 2; }));
    driver.Advance(10.1);
    ASSERT_TRUE(Pump([&] { return Pings() == 3; }));
    EXPECT_EQ(events, (std::vector<bool>{false, true})) << "no event while the result holds";
    // Only the retry for the lost connection said it checks; the probes while online are silent.
    size_t checks = 0;
    for (auto& e : driver.log().Entries(LogType::Log))
        checks += e.message == "Check the Internet connection";
    EXPECT_EQ(checks, 1u);
}

TEST_F(ProbeTest, AnyHttpStatusCountsAsReachable)
{
    shelltest::MakeApi(server);
    for (int code : {404, 500, 503}) {
        // Each round must begin offline, or the success would raise no event. Removing the
        // ApiService brings the refused fallback address back into use.
        service->_fallbackPingUrl = shelltest::RefusedUrl("x");
        engine::Destroy(ApiService::Instance()->gameObject());
        // Lets the destruction take effect before the next probe chooses its address.
        driver.Step();
        service->CheckLossInternetConnection();
        ASSERT_TRUE(Pump([&] { return !service->IsInternetAvailable(); }));
        shelltest::MakeApi(server);
        // Even an error status proves that a server answered; only a failed connection counts as
        // offline.
        status = code;
        service->CheckLossInternetConnection();
        ASSERT_TRUE(Pump([&] { return service->IsInternetAvailable(); })) << code;
    }
    // Three codes, each with one loss and one return, make six events.
    EXPECT_EQ(events, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(ProbeTest, TheRetryButtonOfThePopupProbesAndTheGroupFollowsShowAndHide)
{
    shelltest::MakeApi(server);
    auto* canvas = uitest::MakeCanvas();
    auto* popupObject = uitest::MakeRect("Popup", canvas, 0, 0, 1080, 1920);
    auto* group = popupObject->AddComponent<engine::CanvasGroup>();
    auto* retry = uitest::MakeRect("Retry", popupObject, 100, 100, 300, 100);
    retry->AddComponent<engine::Image>();
    auto* popup = popupObject->AddComponent<InternetConnectionPopup>();
    popup->_connectionPopupCanvasGroup = group;
    popup->_retryButton = retry->AddComponent<engine::Button>();
    // The fields were assigned after the component was added to an active object. Switching it off
    // and on lets the popup's activation run with them in place.
    popupObject->SetActive(false);
    popupObject->SetActive(true);

    popup->ShowPopup(true);
    // The group takes input as soon as the popup is shown, while its alpha is only checked after
    // the fade has had time to run.
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    driver.Advance(0.3);
    EXPECT_EQ(group->alpha(), 1.f);

    engine::testing::UiDriver ui(driver);
    ASSERT_TRUE(ui.Tap(retry));
    ASSERT_TRUE(Pump([&] { return Pings() == 1; }));

    popup->ShowPopup(false);
    // Input is released at once, so the popup does not block touches on what lies beneath while it
    // fades out.
    EXPECT_FALSE(group->blocksRaycasts());
    driver.Advance(0.3);
    EXPECT_EQ(group->alpha(), 0.f);
}

namespace {

// Holds plain pointers. The banner can remove itself, so tests that outlive it keep a Ref to the
// object.
struct Banner {
    GameObject* object;
    WifiSlideReminder* reminder;
    engine::Button* button;
};

class WifiReminderTest : public ::testing::Test {
protected:
    // config is built from the device's folder, so device has to stay declared before it: members
    // are initialised in declaration order.
    WifiReminderTest() : config(device.folder().string() + "/data")
    {
        device.device().localization().SetTexts("en-US",
                                                {{"wifi_a", "Use Wi-Fi"}, {"wifi_b", "to save data"}});
        device.device().localization().SetCurrentLanguageCode("en-US");
    }

    // Stores the flag, makes sure the settings manager has it, and builds a banner at y 2000 that
    // is to slide to 1700. The flag goes in first so that a newly created manager starts with the
    // right value.
    Banner Build(bool flag)
    {
        config.SetValue("EnableWifiNotification", flag);
        // The manager lives across scene loads; a new value reaches it with the next update.
        if (!RemoteSettingManager::Instance())
            GameObject::Create("RemoteSettingManager")->AddComponent<RemoteSettingManager>();
        else
            config.FireUpdate();
        auto* canvas = uitest::MakeCanvas();
        auto* dest = uitest::MakeRect("Dest", canvas, 0, 1700, 10, 10);
        auto* object = uitest::MakeRect("Banner", canvas, 0, 2000, 1080, 200);
        auto* label = uitest::MakeRect("Text", object, 0, 0, 800, 200)->AddComponent<engine::Text>();
        auto* buttonObject = uitest::MakeRect("Open", object, 800, 0, 280, 200);
        buttonObject->AddComponent<engine::Image>();
        auto* button = buttonObject->AddComponent<engine::Button>();
        // Kept inactive until all fields are set, because the banner begins its checks when it is
        // activated.
        object->SetActive(false);
        auto* reminder = object->AddComponent<WifiSlideReminder>();
        reminder->_wifiReminderButton = button;
        reminder->_wifiReminderDest = dest->transform();
        reminder->_wifiReminderContent = label;
        reminder->_wifiReminderFirstKey = "wifi_a";
        reminder->_wifiReminderSecondKey = "wifi_b";
        object->SetActive(true);
        return {object, reminder, button};
    }

    platform::testing::TestDevice device;
    platform::RemoteConfig config;
    platform::Reachability reachability;
    engine::testing::TestDriver driver;
};

} // namespace

TEST_F(WifiReminderTest, ShowsOnlyOnCarrierDataWithTheFlagOn)
{
    struct Case {
        NetworkReachability network;
        bool flag;
        bool shown;
    } cases[] = {
        {NetworkReachability::ReachableViaCarrierDataNetwork, true, true},
        {NetworkReachability::ReachableViaCarrierDataNetwork, false, false},
        {NetworkReachability::ReachableViaLocalAreaNetwork, true, false},
        {NetworkReachability::NotReachable, true, false},
    };
    for (auto& c : cases) {
        // Clears the mark left by an earlier case; with it set, the next banner would remove
        // itself.
        platform::PlayerPrefs::DeleteAll();
        driver.LoadScene("Main", [](engine::Scene&) {});
        // Set before the banner is built, so that its first check already sees this network.
        reachability.Set(c.network);
        Banner banner = Build(c.flag);
        engine::Ref<GameObject> object(banner.object);
        // Adds up to 1.35 s, enough for the banner to have arrived at its destination.
        driver.Advance(0.5 + 0.75 + 0.1);
        if (c.shown) {
            ASSERT_TRUE(object);
            EXPECT_TRUE(banner.reminder->IsEnableWifiSetting());
            EXPECT_NEAR(banner.object->transform()->position().y, 1700, 0.5);
            EXPECT_EQ(engine::testing::UiDriver(driver).TextOf(banner.object), "Use Wi-Fi to save data");
            // A further 3.85 s covers the time it stays and the slide back out, after which the
            // object is gone and the preference is written.
            driver.Advance(3 + 0.75 + 0.1);
            EXPECT_FALSE(object) << "slid out and gone";
            EXPECT_EQ(platform::PlayerPrefs::GetInt("WasShowedWifiSlider", 0), 1);
        } else {
            // Well beyond the 5.2 s in which a shown banner comes and goes, so the hidden one is
            // not merely late.
            driver.Advance(10);
            ASSERT_TRUE(object) << "it stays, hidden, to be checked at the next start";
            EXPECT_FALSE(banner.reminder->IsEnableWifiSetting());
            EXPECT_NEAR(banner.object->transform()->position().y, 2000, 0.5);
            // A banner that was not shown must not use up its single showing.
            EXPECT_FALSE(platform::PlayerPrefs::HasKey("WasShowedWifiSlider"));
        }
    }
}

TEST_F(WifiReminderTest, ShowsOncePerInstallation)
{
    reachability.Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    driver.LoadScene("Main", [](engine::Scene&) {});
    Build(true);
    // Long enough for the whole showing, after which the mark must be stored.
    driver.Advance(6);
    ASSERT_EQ(platform::PlayerPrefs::GetInt("WasShowedWifiSlider", 0), 1);

    driver.LoadScene("Main", [](engine::Scene&) {});
    Banner again = Build(true);
    engine::Ref<GameObject> object(again.object);
    // Too short for a normal showing, so the removal can only come from the stored preference.
    driver.Steps(2);
    EXPECT_FALSE(object) << "with the preference set the banner removes itself at start";
}

TEST_F(WifiReminderTest, TheButtonOpensTheWifiSettingsOnce)
{
    reachability.Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    Banner banner = Build(true);
    // Waits until the banner has slid in, so the tap meets the button at its final place.
    driver.Advance(1.4);
    engine::testing::UiDriver ui(driver);
    ASSERT_TRUE(ui.Tap(banner.button->gameObject()));
    EXPECT_EQ(device.device().window().startedActivities(),
              std::vector<std::string>{"android.settings.WIFI_SETTINGS"});
    EXPECT_FALSE(banner.button->interactable());
    // The result is ignored on purpose: the button is disabled by now, and what counts is that no
    // second activity is started.
    ui.Tap(banner.button->gameObject());
    EXPECT_EQ(device.device().window().startedActivities().size(), 1u);
}

TEST(RetryInternetConnectionPopup, ShowsOnTheSessionsConnectionErrorAndItsRetryRunsTheLastAction)
{
    // The shared helper is given the popup type and the event to listen to. The lambda must return
    // a reference, as auto& ensures, so that the helper works on the session's own event and not
    // on a copy.
    ExpectRetryPopupRunsTheLastAction<RetryInternetConnectionPopup>(
        [](PersistentService & s) -> auto& { return s.OnConnectionErrorEvent; });
}
