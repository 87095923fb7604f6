// The analytics service's in-app messages in the running app: the listener kept from the start
// scene shows them over each "Main" screen and drops those that come while none is open.
#include "engine/testing/UiDriver.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/webview/WebView.h"
#include "services/inapp/AnalyticsInAppMessengerListener.h"
#include "services/inapp/InAppMessageModalCustomPopup.h"
#include "tests/services/SessionTestSupport.h"

#include <gtest/gtest.h>

using engine::LogType;
using session_test::SessionWorld;

namespace {

// Runs the app itself through its scenes and hands messages to the SDK, so the whole path from
// delivery to popup, button and browser is covered.
class InAppMessengerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages.Start();
        pages.Route("GET", "/offers/spring", [](const devserver::Request&) {
            return devserver::Response::Text("<html><title>Spring offer</title></html>");
        });
    }

    std::string TwoButtonModal() const
    {
        // The first button carries a link and the second has none. The base address ends in a
        // slash, so "offers/spring" follows it directly.
        return R"({"type":"modal","header":"News","message":"Read on","buttons":[)"
               R"({"text":"Open","id":1,"uri":")" +
               pages.BaseUrl() + R"(offers/spring"},{"text":"Later","id":2}],"extras":{}})";
    }
    static AnalyticsInAppMessengerListener* Listener() { return AnalyticsInAppMessengerListener::Instance(); }
    bool Dropped() const
    {
        // Searches the whole log, so it stays true after the first drop. A test can use it for one
        // drop only.
        return world.driver->log().Contains(LogType::Warning,
                                            "In-app message dropped: no screen to show it over");
    }

    SessionWorld world;
    // The pages messages link to live elsewhere.
    devserver::DevServer pages;
    // Made before the first run, as the app does, so the start scene can name its listener.
    platform::AnalyticsSdk sdk{world.DataFolder(), ""};
};

} // namespace

TEST_F(InAppMessengerEndToEnd, AMessageShowsOverMainOpensItsLinkAndTheBackButtonClosesIt)
{
    world.StartRun();
    EXPECT_EQ(sdk.inAppMessageListener(), AnalyticsInAppMessengerListener::kObjectName);
    // Before "Main" there is nothing to show it over: the listener drops it.
    ASSERT_TRUE(sdk.DeliverInAppMessage(TwoButtonModal()));
    // The delivery itself returned true. Only the warning and the missing impression show that
    // nothing was displayed.
    EXPECT_TRUE(Dropped());
    EXPECT_TRUE(sdk.CallsOf("InAppMessageImpression").empty());

    ASSERT_TRUE(world.Drive([&] { return world.ActiveScene() == "Main"; }));
    // Being in "Main" is not enough: its content has to be loaded and settled before a message is
    // sent.
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    ASSERT_TRUE(sdk.DeliverInAppMessage(TwoButtonModal()));
    world.Settle(2);
    engine::testing::UiDriver ui{*world.driver};
    ASSERT_TRUE(ui.FindByLabel("News"));
    EXPECT_EQ(sdk.CallsOf("InAppMessageImpression").size(), 1u);

    ASSERT_TRUE(ui.TapLabel("Open"));
    platform::WebView* view = nullptr;
    ASSERT_TRUE(world.RunUntil([&] {
        view = engine::FindObjectOfType<platform::WebView>();
        return view && view->IsShown();
    }));
    EXPECT_EQ(pages.Requests("GET", "/offers/spring").size(), 1u);
    EXPECT_EQ(Listener()->webTitleName->text(), "Spring offer");
    // The id comes from the message's JSON, where "Open" has id 1.
    EXPECT_EQ(sdk.CallsOf("InAppMessageButtonClicked").at(0)["buttonId"], 1);
    // The popup takes time to leave, so its header is looked for only after the app has settled.
    world.Settle(2);
    EXPECT_FALSE(ui.FindByLabel("News")) << "the popup closes on a click";

    ASSERT_TRUE(ui.Tap(Listener()->WebviewBrowserBackButton->gameObject()));
    EXPECT_FALSE(Listener()->IsBrowserOpen());
    EXPECT_FALSE(Listener()->WebviewPopup->activeSelf());
}

TEST_F(InAppMessengerEndToEnd, TheListenerOutlivesMainAndShowsOverTheNextOne)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    // Held as a Ref, so a listener lost with a scene would read as null. Comparing it with
    // Listener() later proves that it is the same object and not a new one.
    engine::Ref<AnalyticsInAppMessengerListener> kept(Listener());
    ASSERT_TRUE(kept);

    SessionWorld::Session().LogoutByUser();
    ASSERT_TRUE(world.Drive([&] { return world.ActiveScene() == "Login"; }));
    EXPECT_EQ(Listener(), kept.Get()) << "kept across loads";
    // With its canvas destroyed the listener has no place for a popup, which is why the next
    // message is dropped.
    EXPECT_FALSE(kept->CanvasTransform) << "the old screen went with its scene";
    ASSERT_TRUE(sdk.DeliverInAppMessage(TwoButtonModal()));
    EXPECT_TRUE(Dropped());

    // The app gets from the login screen back to "Main" through Drive, with no input from the test
    // itself.
    ASSERT_TRUE(world.Drive([&] { return world.ActiveScene() == "Main"; }));
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    world.Settle();
    EXPECT_EQ(Listener(), kept.Get());
    ASSERT_TRUE(sdk.DeliverInAppMessage(TwoButtonModal()));
    auto* popup = engine::FindObjectOfType<InAppMessageModalCustomPopup>();
    ASSERT_TRUE(popup);
    // Two checks are needed: this one ties the popup to the listener's canvas, and the next ties
    // that canvas to the one in the new scene.
    EXPECT_EQ(popup->transform()->parent(), kept->CanvasTransform.Get());
    EXPECT_EQ(engine::GameObject::Find("Canvas")->transform(), kept->CanvasTransform.Get());
}
