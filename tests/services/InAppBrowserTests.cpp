// The in-app listeners' shared browser: opening a page, one browser at a time, a failed fetch,
// closing with and without the fade, and a browser whose objects went with their scene.
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "services/inapp/InAppBrowser.h"
#include "tests/engine/UiScene.h"
#include "tests/services/ShellTestSupport.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::LogType;

namespace {

// Records what the browser asks of its web view and displays nothing. Being a component, it sits
// on the browser object and is destroyed with it.
class RecordingWebView : public engine::Component, public InAppWebView {
public:
    void SetMessageHandler(MessageHandler h) override { handler = std::move(h); }
    void LoadHTMLString(const std::string& html, const std::string& base) override
    {
        loaded = html;
        baseUrl = base;
    }
    void Show(float fade) override { shownWithFade = fade; }
    void Hide(float fade) override { hiddenWithFade = fade; }
    MessageHandler handler;
    std::string loaded, baseUrl;
    // The value -1 means "not called yet". A real fade is zero or more, so a test can wait for
    // shownWithFade >= 0, and a negative value afterwards proves that Show or Hide never came.
    float shownWithFade{-1}, hiddenWithFade{-1};
    engine::RectTransform* frame{nullptr};
};

// Bounds the page fetches, as a listener does.
class Owner : public engine::Component {};

class InAppBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        for (const char* path : {"/a", "/b"})
            server.Route("GET", path, [path](const devserver::Request&) {
                // Adding 1 to the path skips its slash, so "/a" gives the title " Page a". The
                // leading space is there on purpose: the tests expect the title without it.
                return devserver::Response::Text(std::string("<title> Page ") + (path + 1) + "</title>");
            });
        server.Route("GET", "/gone",
                     [](const devserver::Request&) { return devserver::Response::Text("gone", 404); });
        auto* canvas = uitest::MakeCanvas();
        owner = GameObject::Create("Owner")->AddComponent<Owner>();
        popup = uitest::MakeRect("WebviewPopup", canvas, 0, 0, 1080, 1920);
        popup->SetActive(false);
        panel.popup = popup;
        panel.title = uitest::MakeRect("Title", popup, 0, 1800, 1080, 100)->AddComponent<engine::Text>();
        panel.frame = uitest::RT(uitest::MakeRect("Frame", popup, 0, 0, 1080, 1800));
        // Runs for each browser that is opened and keeps the views in order, so views[1] belongs
        // to the second page. The pointers are not owned: a view goes away with its browser
        // object.
        panel.webViewFactory = [this](GameObject* object, engine::RectTransform* frame) {
            auto* view = object->AddComponent<RecordingWebView>();
            view->frame = frame;
            views.push_back(view);
            return view;
        };
    }
    void TearDown() override
    {
        // Lets requests still under way finish while the server and the driver exist, since both
        // are destroyed after this.
        Pump([] { return platform::http::HttpClient::Current().activeCount() == 0; });
    }

    void Open(const std::string& path)
    {
        // The base address already ends in a slash, so paths are given without one: "a" reaches
        // the route "/a".
        browser.Open(owner, server.BaseUrl() + path, panel,
                     [this](const std::string& p, const std::map<std::string, std::string>&) {
                         // Only the path of a page message is kept; its parameters are dropped.
                         messages.push_back(p);
                     });
    }
    bool Pump(const std::function<bool()>& done) { return http_test::PumpUntil(driver, done); }
    bool Fetched(const std::string& path)
    {
        return Pump([&] {
            // Both conditions are needed. An idle client alone would also be true before the
            // request had started, and a logged request alone could still be waiting for its
            // answer.
            return server.Requests("GET", "/" + path).size() == 1 &&
                   platform::http::HttpClient::Current().activeCount() == 0;
        });
    }

    devserver::DevServer server;
    engine::testing::TestDriver driver;
    Owner* owner{nullptr};
    GameObject* popup{nullptr};
    InAppBrowser::Panel panel;
    InAppBrowser browser;
    std::vector<RecordingWebView*> views;
    std::vector<std::string> messages;
};

} // namespace

TEST(InAppBrowserAddress, OnlyWebAddressesAreOpened)
{
    // No scene is used here, but the driver holds the log in which the refusals are looked up.
    engine::testing::TestDriver driver;
    for (const char* url : {"http://127.0.0.1/a", "https://forms.example/s?x=1"})
        EXPECT_TRUE(InAppBrowser::IsWebAddress(url)) << url;
    // Script, file, app callback and mail schemes are refused, and so are an empty string and a
    // path without a scheme.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "voxla://auth/callback",
                            "mailto:a@b.c", "", "/relative"})
        EXPECT_FALSE(InAppBrowser::IsWebAddress(url)) << url;
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "not a web address"));
}

TEST_F(InAppBrowserTest, APageShowsInANewBrowserObjectWithItsAddressAsBaseAndItsTitle)
{
    Open("a");
    // The panel and the browser object are there at once. Only the page, its title and the call to
    // Show wait for the fetch.
    EXPECT_TRUE(popup->activeSelf());
    ASSERT_TRUE(browser.IsOpen());
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->gameObject()->name(), InAppBrowser::kObjectName);
    EXPECT_EQ(views[0]->transform()->parent(), popup->transform());
    EXPECT_EQ(views[0]->frame, panel.frame);

    ASSERT_TRUE(Pump([&] { return views[0]->shownWithFade >= 0; }));
    EXPECT_EQ(views[0]->shownWithFade, InAppBrowser::kWebViewFade);
    EXPECT_EQ(views[0]->baseUrl, server.BaseUrl() + "a");
    EXPECT_EQ(views[0]->loaded, "<title> Page a</title>");
    EXPECT_EQ(panel.title->text(), "Page a");
    // Called by hand, as a page's message would be, to show that it reaches the callback given to
    // Open.
    views[0]->handler("close", {});
    EXPECT_EQ(messages, (std::vector<std::string>{"close"}));
}

TEST_F(InAppBrowserTest, OpeningAgainDropsTheFirstBrowserAndItsPage)
{
    Open("a");
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> first(views[0]->gameObject());
    Open("b");
    // Destruction is put off to the end of the frame, so one step is needed before the first
    // browser is really gone.
    driver.Step();
    EXPECT_FALSE(first) << "one browser at a time";
    ASSERT_EQ(views.size(), 2u);
    ASSERT_TRUE(Pump([&] { return views[1]->shownWithFade >= 0; }));
    EXPECT_EQ(panel.title->text(), "Page b");
    EXPECT_EQ(views[1]->baseUrl, server.BaseUrl() + "b");
    EXPECT_EQ(popup->transform()->childCount(), 3u) << "title, frame and one browser";
}

TEST_F(InAppBrowserTest, AFailedFetchIsLoggedAndLeavesThePanelOpenUntilClosed)
{
    Open("gone");
    // Waits on the request instead of on Show, because a failed fetch never shows the view.
    ASSERT_TRUE(Fetched("gone"));
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "404"));
    EXPECT_TRUE(browser.IsOpen());
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_LT(views[0]->shownWithFade, 0) << "an empty browser";
    EXPECT_EQ(panel.title->text(), "");

    EXPECT_TRUE(browser.Close(popup, false));
    // The view can still be read here because no step has run since Close. Without a fade Hide is
    // not called at all, so the value stays at -1.
    EXPECT_LT(views[0]->hiddenWithFade, 0) << "no fade asked";
    EXPECT_FALSE(browser.IsOpen());
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(InAppBrowserTest, ClosingFadesTheViewOutDestroysTheBrowserAndIgnoresTheLatePage)
{
    Open("a");
    engine::Ref<GameObject> object(views[0]->gameObject());
    EXPECT_TRUE(browser.Close(popup, true));
    EXPECT_EQ(views[0]->hiddenWithFade, InAppBrowser::kWebViewFade);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(browser.IsOpen());
    // Close returns whether there was a browser to close, so a repeated call is harmless and gives
    // false.
    EXPECT_FALSE(browser.Close(popup, true)) << "nothing left to close";
    driver.Step();
    EXPECT_FALSE(object);
    // Leaves a second for a late answer to arrive. The title has to stay empty even then.
    driver.Advance(1);
    EXPECT_EQ(panel.title->text(), "") << "the page of a closed browser is not shown";
}

TEST_F(InAppBrowserTest, ABrowserWhosePanelWentWithItsSceneReadsClosed)
{
    Open("a");
    // The browser object is a child of the popup and goes with it, without any call to Close.
    // IsOpen has to notice the loss by itself.
    engine::DestroyImmediate(popup);
    EXPECT_FALSE(browser.IsOpen());
    EXPECT_FALSE(browser.Close(nullptr, true));
    driver.Advance(1);

    // And the browser opens again on a panel given later.
    auto* canvas = uitest::MakeCanvas("Later");
    popup = uitest::MakeRect("WebviewPopup", canvas, 0, 0, 1080, 1920);
    // The new panel has neither title nor frame, so this also covers opening a page without them.
    // The factory is taken over from the old panel.
    panel = {popup, nullptr, nullptr, panel.webViewFactory};
    Open("b");
    // The last view is the one to watch, since the first was destroyed with the old panel.
    ASSERT_TRUE(Pump([&] { return views.back()->shownWithFade >= 0; }));
    EXPECT_EQ(views.back()->baseUrl, server.BaseUrl() + "b");
}

TEST_F(InAppBrowserTest, AFetchEndsWithItsOwner)
{
    Open("a");
    // The fetch is tied to its owner, not to the panel. The panel and its view live on, but the
    // page never reaches them.
    engine::DestroyImmediate(owner->gameObject());
    ASSERT_TRUE(Pump([] { return platform::http::HttpClient::Current().activeCount() == 0; }));
    driver.Advance(1);
    EXPECT_LT(views[0]->shownWithFade, 0);
    EXPECT_EQ(panel.title->text(), "");
}
