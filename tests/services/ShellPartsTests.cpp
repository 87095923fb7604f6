// The shell's parts as the running app holds them: the connection watch and its popup, remote
// settings with the Wi-Fi reminder, the sales-category theming, the transition manager and the
// system bars.
#include "engine/render/Camera.h"
#include "engine/testing/UiDriver.h"
#include "platform/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reachability/Reachability.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/connectivity/InternetConnectionPopup.h"
#include "services/connectivity/InternetConnectionService.h"
#include "services/connectivity/RemoteSettingManager.h"
#include "services/connectivity/WifiSlideReminder.h"
#include "services/navigation/NavigationController.h"
#include "services/theming/SalesCategoryManager.h"
#include "services/transitions/SystemUIController.h"
#include "services/transitions/TransitionManager.h"
#include "tests/services/SessionTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using session_test::SessionWorld;

namespace {

// Used both to count probes and to break them, so the two always mean the same request.
const char* kPing = "/NetworkHelper/ping";

// Gives null while no popup exists, so a caller can assert on it instead of dereferencing a
// missing instance.
engine::CanvasGroup* PopupGroup()
{
    auto* popup = InternetConnectionPopup::Instance();
    return popup ? popup->_connectionPopupCanvasGroup.Get() : nullptr;
}

} // namespace

TEST(ShellParts, TheRunningAppWatchesTheConnectionAndTheNoConnectionPopupRetries)
{
    SessionWorld world;
    // The first module's archive breaks off, so the session waits for a connection.
    world.server.InjectFault("GET", devserver::SampleWorld::ModuleArchivePath(),
                             devserver::Fault{.dropAfterBytes = 64, .times = 1});
    ASSERT_TRUE(world.StartToMain());
    auto* service = InternetConnectionService::Instance();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(world.Drive([&] { return world.Count("GET", kPing) >= 1; })) << "probing from Main on";
    EXPECT_TRUE(service->IsInternetAvailable());
    auto* group = PopupGroup();
    ASSERT_NE(group, nullptr) << "Main holds the no-connection popup";
    EXPECT_EQ(group->alpha(), 0);
    // This single request is the one the fault cuts after 64 bytes. The fault has times = 1, so a
    // later request for the same archive gets through.
    ASSERT_TRUE(
        world.Drive([&] { return world.Count("GET", devserver::SampleWorld::ModuleArchivePath()) == 1; }));
    // Settling first gives a wrongly finished load the chance to show up before the flag is read.
    world.Settle();
    EXPECT_FALSE(SessionWorld::Session().IsAllDataWasLoaded());

    // The backend stops answering: the next probe shows the popup.
    world.server.InjectFault("GET", kPing, devserver::Fault{.dropAfterBytes = 0});
    // Probes now instead of waiting for the service's own next probe.
    service->CheckLossInternetConnection();
    ASSERT_TRUE(world.Drive([&] { return !service->IsInternetAvailable() && group->alpha() == 1; }));
    EXPECT_TRUE(group->interactable());
    // Taken after the failed probe, as the baseline for both later checks: unchanged while the
    // popup waits, and exactly one more after the tap.
    const size_t probes = world.Count("GET", kPing);
    world.Settle();
    EXPECT_EQ(world.Count("GET", kPing), probes) << "no probe until the retry";

    // Its retry probes at once; the answer hides it, and the session's reconnect handler resumes
    // the interrupted download.
    world.server.ClearFaults();
    engine::testing::UiDriver ui(*world.driver);
    ASSERT_TRUE(ui.Tap("InternetConnectionPopup/Popup/Retry"));
    ASSERT_TRUE(world.Drive([&] { return service->IsInternetAvailable() && group->alpha() == 0; }));
    EXPECT_EQ(world.Count("GET", kPing), probes + 1);
    EXPECT_FALSE(group->interactable());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    // One request that broke off and one after the reconnect. A third would mean the download was
    // started twice.
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 2u);
}

TEST(ShellParts, TheWifiReminderShowsOnMobileDataWhenTheRemoteSettingAllows)
{
    SessionWorld world;
    // The network kind and the remote value are both set before the app starts, so the run finds
    // mobile data and an allowed reminder from its first frame.
    platform::Reachability network(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    platform::RemoteConfig remote(world.DataFolder());
    remote.SetValue("EnableWifiNotification", true);
    ASSERT_TRUE(world.StartToMain());
    auto* settings = RemoteSettingManager::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(world.Drive([&] { return settings->Ready; }));
    EXPECT_TRUE(settings->EnableWifiNotification);
    auto* reminder = engine::FindObjectOfType<WifiSlideReminder>();
    ASSERT_NE(reminder, nullptr);
    // A Ref turns false once its object is destroyed, which is how the end of the banner is
    // noticed below. A plain pointer could not be tested after that.
    engine::Ref<engine::GameObject> banner(reminder->gameObject());
    auto* dest = engine::GameObject::Find("WifiReminderDest");
    ASSERT_NE(dest, nullptr);
    // The slide is animated, so the position is compared with a tolerance of half a unit instead
    // of for equality.
    ASSERT_TRUE(world.Drive([&] {
        return banner && std::abs(banner->transform()->position().y - dest->transform()->position().y) < 0.5f;
    })) << "slid down onto the screen";
    EXPECT_TRUE(reminder->IsEnableWifiSetting());
    engine::testing::UiDriver ui(*world.driver);
    ASSERT_TRUE(ui.Tap(reminder->_wifiReminderButton->gameObject()));
    EXPECT_EQ(platform::Device::Current()->window().startedActivities(),
              std::vector<std::string>{"android.settings.WIFI_SETTINGS"});
    // Skips the time the banner stays, one slide and half a second to spare. The duration is read
    // from the reminder here, while its object still exists.
    world.driver->Advance(reminder->_reminderDuration + WifiSlideReminder::kSlideTime + 0.5);
    ASSERT_TRUE(world.Drive([&] { return !banner; })) << "slid out and gone";
    EXPECT_EQ(platform::PlayerPrefs::GetInt("WasShowedWifiSlider", 0), 1);
}

TEST(ShellParts, ThemingTransitionsAndSystemBarsAreInPlace)
{
    SessionWorld world;
    ASSERT_TRUE(world.StartToAllLoaded());

    // The navigation bar follows the category broadcast.
    ASSERT_NE(SalesCategoryManager::instance(), nullptr);
    auto* navigation = NavigationController::Instance();
    ASSERT_NE(navigation, nullptr);
    // The colour before any category is set. The later comparison with white then proves that the
    // broadcast changed it, which equality with the category colour alone would not if that colour
    // were white too.
    EXPECT_EQ(navigation->activeCategoryColor, engine::Color::white()) << "no category: as before";
    SalesCategoryManager::SetCategory(SalesCategory::Selling);
    EXPECT_EQ(navigation->activeCategoryColor,
              SalesCategoryManager::GetMainCategoryColor(SalesCategory::Selling));
    EXPECT_NE(navigation->activeCategoryColor, engine::Color::white());
    EXPECT_EQ(SalesCategoryManager::GetCategoryHeader(), "Selling");

    // The transition manager's camera is drawn after every other and stays off between
    // transitions, so the screens' input and drawing are untouched (the taps above and below).
    auto* transitions = TransitionManager::Instance();
    ASSERT_NE(transitions, nullptr);
    ASSERT_NE(transitions->overlayCamera(), nullptr);
    EXPECT_FALSE(transitions->overlayCamera()->enabled());
    EXPECT_FALSE(transitions->overlayRenderer()->enabled());
    // No camera can have a greater depth than the largest float, so none can be drawn later.
    EXPECT_EQ(transitions->overlayCamera()->depth(), std::numeric_limits<float>::max());
    EXPECT_NE(engine::Camera::main(), transitions->overlayCamera());
    EXPECT_FALSE(transitions->IsLoadingData()) << "the event-system guard finds the flag clear";

    // The bars are applied at start and again when the app is paused.
    ASSERT_NE(SystemUIController::Instance(), nullptr);
    auto& window = platform::Device::Current()->window();
    // Waits for the calls made at start. Without this the baseline could be zero, and a late
    // start-up call would pass for the one caused by the pause.
    ASSERT_TRUE(world.Drive([&] { return !window.calls().empty(); }));
    const size_t calls = window.calls().size();
    // Pausing and resuming are sent back to back, and the check needs only some further window
    // call after the pair.
    world.driver->engine().SendApplicationPause(true);
    world.driver->engine().SendApplicationPause(false);
    ASSERT_TRUE(world.Drive([&] { return window.calls().size() > calls; }));
}
