// The listener of the session's own in-app events: badge notices, the survey prompt and the survey
// browser, against a live session object and the local server.
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "model/CoreGameModel.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "model/records/UserProfile.h"
#include "platform/testing/TestDevice.h"
#include "platform/webview/WebView.h"
#include "scenes/InAppTemplates.h"
#include "services/inapp/InAppMessageListener.h"
#include "services/inapp/InAppMessageSlideUpCustomPopup.h"
#include "services/inapp/SurveyPopup.h"
#include "services/session/PersistentService.h"
#include "tests/engine/UiScene.h"
#include "tests/services/RecordingInAppWebView.h"
#include "tests/services/ShellTestSupport.h"

#include <gtest/gtest.h>
#include <set>

using engine::GameObject;
using engine::LogType;

namespace {

// Builds a small badge notice each time the prefab is instantiated, with the icon, text, canvas
// group and slide target set. It has no title objects; the listener built for the main scene does,
// and the last test checks those.
engine::Prefab BadgeNoticeTemplate()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = uitest::MakeRect("BadgeNotice", parent->gameObject(), 0, 2000, 1080, 200);
        auto* popup = go->AddComponent<InAppMessageSlideUpCustomPopup>();
        popup->_iconImage = uitest::MakeImage("Icon", go, 0, 0, 200, 200);
        popup->_contentMessage =
            uitest::MakeRect("Content", go, 200, 0, 800, 100)->AddComponent<engine::Text>();
        popup->_canvasGroup = go->AddComponent<engine::CanvasGroup>();
        // The slide target is placed beside the notice, not under it, so it stays where it is
        // while the notice moves towards it.
        popup->_slideDownDest = uitest::MakeRect("Dest", parent->gameObject(), 0, 1700, 10, 10)->transform();
        return go;
    });
}

engine::Prefab SurveyTemplate()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>("Survey", parent);
        // Inactive while it is being built, so the popup does not start before its button is set.
        go->SetActive(false);
        auto* popup = go->AddComponent<SurveyPopup>();
        auto* yes = uitest::MakeRect("Yes", go, 100, 500, 400, 150);
        yes->AddComponent<engine::Image>();
        // The label is left without text. The survey event supplies it, and the test then finds
        // the button by that text.
        uitest::MakeRect("Label", yes, 0, 0, 400, 150)->AddComponent<engine::Text>();
        popup->_yesButton = yes->AddComponent<engine::Button>();
        return go;
    });
}

// Fills only what the tests can observe: the id goes out as badgeId, the name appears in the
// notice, and the description joins it in the main scene's notice.
std::shared_ptr<BadgeData> Badge(int32_t id, const std::string& name)
{
    auto badge = std::make_shared<BadgeData>();
    badge->DatabaseId = id;
    badge->Name = name;
    badge->Description = "Earned";
    return badge;
}

// Runs the listener against a live session, with its events as the input. What comes out is read
// from the UI, from the requests at the local server and from the list of show and closed events.
class InAppMessageListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        server.Route("PUT", "/v3/BadgeUnlocks/ViewStatus",
                     [](const devserver::Request&) { return devserver::Response::Text("ok"); });
        for (const char* path : {"/page", "/form"})
            server.Route("GET", path, [path](const devserver::Request&) {
                return devserver::Response::Text(std::string("<title> ") + (path + 1) + "</title>");
            });
        shelltest::MakeApi(server);
        session = GameObject::Create("PersistentService")->AddComponent<PersistentService>();
        auto profile = std::make_shared<UserProfile>();
        // The id holds a bar, a space and an ampersand, so a URL built without escaping it would
        // come out wrong and fail the checks on its parameters.
        profile->ExtUserId = "auth0|7 x&y";
        session->GetCoreGameModel()->SetUserProfile(profile);
        // Both session events go into one list, so tests can check that they alternate and that a
        // replaced browser closes before the new one shows.
        session->OnWebviewShow.Add([this] { events.push_back("show"); });
        session->OnWebViewClosed.Add([this] { events.push_back("closed"); });

        auto* canvas = uitest::MakeCanvas();
        auto* panel = uitest::MakeRect("WebviewPopup", canvas, 0, 0, 1080, 1920);
        panel->SetActive(false);
        auto* back = uitest::MakeImage("BackButton", panel, 0, 1800, 100, 100);
        auto* object = GameObject::Create("InAppMessageListener");
        // The listener is added to an inactive object so that it starts hearing the session only
        // after its templates, panel and factory are set.
        object->SetActive(false);
        listener = object->AddComponent<InAppMessageListener>();
        listener->CanvasTransform = canvas->transform();
        listener->SurveyPopupTemplate = SurveyTemplate();
        listener->BadgeAwardNotificationTemplate = BadgeNoticeTemplate();
        listener->WebviewPopup = panel;
        listener->webTitleName =
            uitest::MakeRect("Title", canvas, 0, 1500, 1080, 100)->AddComponent<engine::Text>();
        listener->WebviewBrowserBackButton = back->gameObject()->AddComponent<engine::Button>();
        // Keeps only the newest view, so after a second page is opened webView stands for the
        // second browser.
        listener->WebViewFactory = [this](GameObject* browser, engine::RectTransform*) {
            webView = browser->AddComponent<RecordingInAppWebView>();
            return webView;
        };
        object->SetActive(true);
    }
    void TearDown() override
    {
        // Waits until no request is running, while the server and the driver are still there to
        // finish it.
        Pump([] { return platform::http::HttpClient::Current().activeCount() == 0; });
    }

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    bool Pump(const std::function<bool()>& done) { return http_test::PumpUntil(driver, done); }
    bool PageShown()
    {
        // The pointer is null until the factory has run for the first time. It is read again on
        // each pass, so the wait follows the newest view.
        return Pump([&] { return webView && webView->shown; });
    }

    // Static because it runs while the driver member is being constructed. It reads the device's
    // folder, so the device has to stay declared before the driver.
    static engine::ApplicationInfo InFolder(const platform::testing::TestDevice& device)
    {
        engine::ApplicationInfo info;
        info.persistentDataPath = (device.folder() / "data").string();
        return info;
    }

    devserver::DevServer server;
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver{InFolder(device)};
    engine::testing::UiDriver ui{driver};
    PersistentService* session{nullptr};
    InAppMessageListener* listener{nullptr};
    RecordingInAppWebView* webView{nullptr};
    std::vector<std::string> events;
};

} // namespace

TEST_F(InAppMessageListenerTest, ABadgeNoticeNamesTheBadgesAndMarksThemNotified)
{
    auto& badges = *session->GetBadgesModel();
    // Set by hand as if a notice were pending. An empty list must leave the flag set, and a notice
    // that is really shown clears it.
    badges.IsShowBadgeNotification = true;
    session->OnShowNotificationNewBadgeAwarded.Raise({});
    driver.Step();
    EXPECT_FALSE(engine::FindObjectOfType<InAppMessageSlideUpCustomPopup>()) << "an empty list shows nothing";
    EXPECT_TRUE(badges.IsShowBadgeNotification);

    session->OnShowNotificationNewBadgeAwarded.Raise(
        {Badge(4, "Closer"), Badge(5, "Starter"), Badge(6, "Coach")});
    // No step is needed in between: the notice is created while the event is being raised.
    auto* popup = engine::FindObjectOfType<InAppMessageSlideUpCustomPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->_contentMessage->text(), "Closer, Starter, Coach");
    EXPECT_FALSE(badges.IsShowBadgeNotification) << "the pending notice is shown";
    // One request goes out per badge, so three badges give three.
    ASSERT_TRUE(Pump([&] { return server.Requests("PUT", "/v3/BadgeUnlocks/ViewStatus").size() == 3; }));
    // The three requests run at once and may arrive in any order.
    std::set<std::string> ids;
    for (const auto& put : server.Requests("PUT", "/v3/BadgeUnlocks/ViewStatus")) {
        // The set drops duplicates. Three requests and three different ids together prove that
        // each badge was marked exactly once.
        ids.insert(put.Param("badgeId"));
        EXPECT_EQ(put.Param("newStatus"), "1") << "NOTIFIED";
        EXPECT_EQ(put.Param("extUserId"), "auth0|7 x&y");
    }
    EXPECT_EQ(ids, (std::set<std::string>{"4", "5", "6"}));

    // A disabled listener no longer hears the session.
    engine::Ref<GameObject> shown(popup->gameObject());
    // The first notice has to be gone before the last check, which looks for a notice of any kind
    // and would otherwise find this one.
    driver.Advance(8);
    EXPECT_FALSE(shown) << "the notice leaves after its time";
    listener->gameObject()->SetActive(false);
    session->OnShowNotificationNewBadgeAwarded.Raise({Badge(7, "Late")});
    EXPECT_FALSE(engine::FindObjectOfType<InAppMessageSlideUpCustomPopup>(true));
}

TEST_F(InAppMessageListenerTest, TheSurveyPromptOpensTheFormForThisTraineeInTheBrowser)
{
    // The values are the title, the message, the form's address and the button's label. The
    // address already has a query, so the user id has to be joined with an ampersand and not a
    // question mark.
    session->OnRequestSubmitSurveyEvent.Raise({"Tell us", "Two minutes", Url("form?lang=en"), "Start"});
    driver.Step();
    ASSERT_TRUE(ui.TapLabel("Start"));
    ASSERT_TRUE(PageShown());
    auto request = server.Requests("GET", "/form").at(0);
    // In "auth0|7 x&y" the bar becomes %7C, the space %20 and the ampersand %26. Left as it was,
    // the ampersand would end the user id at "x" and begin a parameter named "y".
    EXPECT_EQ(request.query, "lang=en&userId=auth0%7C7%20x%26y") << "the user id cannot add parameters";
    EXPECT_EQ(listener->urlSurvey(), Url("form?lang=en&userId=auth0%7C7%20x%26y"));
    EXPECT_EQ(webView->baseUrl, listener->urlSurvey());
    EXPECT_EQ(listener->webTitleName->text(), "form");
    EXPECT_EQ(events, (std::vector<std::string>{"show"}));
    // The prompt is removed at the end of a frame, so it is looked for only after a step.
    driver.Step();
    EXPECT_FALSE(ui.FindByLabel("Start")) << "the prompt closes after yes";
}

TEST_F(InAppMessageListenerTest, ASurveyPageClosesTheBrowserOrReportsItsSubmission)
{
    // "close-survey" closes, whatever the path.
    session->OnOpenSurveyInWebview.Raise(Url("page"));
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(listener->webTitleName->text(), "page");
    // The action alone decides here; the path is one the listener has no use for.
    webView->handler("elsewhere", {{"action", "close-survey"}});
    EXPECT_FALSE(listener->IsBrowserOpen());
    EXPECT_FALSE(listener->WebviewPopup->activeSelf());
    EXPECT_EQ(listener->webTitleName->text(), "");
    EXPECT_EQ(events, (std::vector<std::string>{"show", "closed"}));

    // A submission nobody listens for closes the browser.
    session->OnOpenSurveyInWebview.Raise(Url("page"));
    ASSERT_TRUE(PageShown());
    // Nothing has subscribed to the submission event yet. The order of the parts matters, because
    // the subscriber added below stays for the rest of the test.
    webView->handler("mission5-task2-survey-submit", {});
    EXPECT_FALSE(listener->IsBrowserOpen());

    // A mission page that listens gets the survey URL and closes the browser itself.
    std::string submitted;
    PersistentService::RetryAction close;
    session->OnSubmitedSurveyInWebView.Add([&](std::string url, PersistentService::RetryAction action) {
        submitted = url;
        // The action is stored and not called at once, so the test can check that the browser
        // stays open until the subscriber has finished with the address.
        close = action;
    });
    session->OnOpenSurveyInWebview.Raise(Url("page"));
    ASSERT_TRUE(PageShown());
    // The message carries both signals. The browser closes and the subscriber is not told, which
    // is why submitted is still empty.
    webView->handler("mission5-task2-survey-submit", {{"action", "close-survey"}});
    EXPECT_FALSE(listener->IsBrowserOpen()) << "the close action wins over the path";
    EXPECT_EQ(submitted, "");

    session->OnOpenSurveyInWebview.Raise(Url("page"));
    ASSERT_TRUE(PageShown());
    webView->handler("other-path", {{"action", "noop"}});
    EXPECT_TRUE(listener->IsBrowserOpen()) << "other messages are ignored";
    // Same path as above but without the close action, so this time the subscriber gets the page's
    // address and the browser waits for it.
    webView->handler("mission5-task2-survey-submit", {});
    EXPECT_EQ(submitted, Url("page"));
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Mission 5 Task 2 survey url: " + Url("page")));
    EXPECT_TRUE(listener->IsBrowserOpen()) << "the listener posts first";
    ASSERT_TRUE(close);
    close();
    EXPECT_FALSE(listener->IsBrowserOpen());
    // The browser was opened four times, and each opening has exactly one closing, whichever way
    // it was closed.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "closed", "show", "closed", "show", "closed", "show",
                                                "closed"}));
}

TEST_F(InAppMessageListenerTest, TheBrowserFollowsOnlyWebAddressesAndShowsOnePageAtATime)
{
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "voxla://x", ""})
        session->OnOpenSurveyInWebview.Raise(url);
    EXPECT_FALSE(listener->IsBrowserOpen());
    // A refused address raises no event at all, so the session never hears of a browser that did
    // not open.
    EXPECT_TRUE(events.empty());

    session->OnOpenSurveyInWebview.Raise(Url("page"));
    // Raised while the first page is still loading. The first browser is closed in full, with its
    // event, before the second one shows.
    session->OnOpenSurveyInWebview.Raise(Url("form"));
    EXPECT_EQ(events, (std::vector<std::string>{"show", "closed", "show"}))
        << "the first browser closes first";
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(webView->baseUrl, Url("form"));

    // The panel's back button closes it; a second close does nothing.
    ASSERT_TRUE(ui.Tap(listener->WebviewBrowserBackButton->gameObject()));
    EXPECT_FALSE(listener->IsBrowserOpen());
    // With no browser open this raises no further event, so the list still ends at the close made
    // by the tap.
    listener->OnClickBackButton();
    EXPECT_EQ(events, (std::vector<std::string>{"show", "closed", "show", "closed"}));
}

TEST_F(InAppMessageListenerTest, TheMainSceneListenerShowsPagesInThePlatformWebViewAndHearsThem)
{
    // Both listeners hear the same session, so the fixture's own is switched off to leave the
    // built one as the only one that answers.
    listener->gameObject()->SetActive(false);
    auto* built = InAppTemplates::BuildMainListener(uitest::MakeCanvas("MainCanvas"));
    session->OnOpenSurveyInWebview.Raise(Url("page"));
    platform::WebView* view = nullptr;
    ASSERT_TRUE(Pump([&] {
        // Looked up again on each pass, since the view may not exist yet when the wait begins.
        view = engine::FindObjectOfType<platform::WebView>();
        return view && view->IsShown();
    }));
    EXPECT_EQ(built->webTitleName->text(), "page");
    // The page reports its submission on the app's callback scheme; nobody listens, so it closes.
    view->InjectNavigation("voxla://mission5-task2-survey-submit?action=done");
    ASSERT_TRUE(Pump([&] { return !built->IsBrowserOpen(); }));
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "mission5-task2-survey-submit"));

    session->OnShowNotificationNewBadgeAwarded.Raise({Badge(4, "Closer")});
    auto* notice = engine::FindObjectOfType<InAppMessageSlideUpCustomPopup>();
    ASSERT_TRUE(notice);
    // A single badge shows its name with its description and the singular title. The three badges
    // in the first test gave a list of names.
    EXPECT_EQ(notice->_contentMessage->text(), "Closer - Earned");
    EXPECT_TRUE(notice->_titleSingularityMessage->gameObject()->activeSelf());
    EXPECT_FALSE(notice->_titlePluralityMessage->gameObject()->activeSelf());
}
