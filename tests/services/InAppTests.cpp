/*
 * Sends in-app messages as JSON through the analytics sdk and follows them to the popup, the
 * button pings and the browser panel, with a local HTTP server answering the requests. A typical
 * test delivers a message, steps the driver so the popup appears, taps a button by its label and
 * pumps until the server has seen the request. Assertions read four shared records: the server's
 * request list, the sdk's recorded calls, the driver's log and the recording web view. The popups
 * come from prefabs built in code, so those object trees must fill the fields the popup components
 * use. Separate tests cover query building, HTML titles and badge texts.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Image.h"
#include "platform/Device.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/testing/TestDevice.h"
#include "services/inapp/AnalyticsInAppMessengerListener.h"
#include "platform/webview/HtmlTitle.h"
#include "services/inapp/InAppMessageModalCustomPopup.h"
#include "services/inapp/InAppMessageSlideUpCustomPopup.h"
#include "services/inapp/SurveyPopup.h"
#include "services/inapp/UrlQueryBuilder.h"
#include "tests/engine/UiScene.h"
#include "tests/services/RecordingInAppWebView.h"
#include "tests/services/ShellTestSupport.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::LogType;

// The separator depends on what the URL already holds: a question mark when there is no query, an
// ampersand when there is one, nothing extra when the query already ends in an ampersand, and
// always ahead of a fragment. Escaping keeps an id inside its own parameter: a b&admin=1#x becomes
// a%20b%26admin%3D1%23x, so it can neither add an admin parameter nor start a fragment. The é
// shows that escaping works on UTF-8 bytes, giving %C3%A9.
TEST(UrlQueryBuilder, EscapesTheValueAndKeepsQueryAndFragment)
{
    struct Case {
        const char* url;
        const char* id;
        const char* expected;
    } cases[] = {
        {"https://forms.example/s", "u1", "https://forms.example/s?userId=u1"},
        {"https://forms.example/s?lang=en", "u1", "https://forms.example/s?lang=en&userId=u1"},
        {"https://forms.example/s?lang=en&", "u1", "https://forms.example/s?lang=en&userId=u1"},
        {"https://forms.example/s?lang=en#top", "u1", "https://forms.example/s?lang=en&userId=u1#top"},
        {"https://forms.example/s", "a b&admin=1#x", "https://forms.example/s?userId=a%20b%26admin%3D1%23x"},
        {"https://forms.example/s", "auth0|5f/é", "https://forms.example/s?userId=auth0%7C5f%2F%C3%A9"},
    };
    for (auto& c : cases)
        EXPECT_EQ(UrlQueryBuilder(c.url).Add("userId", c.id).ToString(), c.expected) << c.url << " " << c.id;
}

// Only blanks in front of the title are dropped: the newline and two spaces before Week 2 go, the
// space after it stays. A tag that merely begins with title, such as titlebar, must not match, and
// a title that is never closed counts as none and gives an empty string.
TEST(HtmlTitle, TakesTheFirstTitleInAnyCaseWithLeadingBlanksRemoved)
{
    struct Case {
        const char* html;
        const char* title;
    } cases[] = {
        {"<html><head><title>Survey</title></head>", "Survey"},
        {"<TITLE lang=\"en\">\n  Week 2 </Title><title>Other</title>", "Week 2 "},
        {"<titlebar>x</titlebar><title>Real</title>", "Real"},
        {"<title>unclosed", ""},
        {"<title", ""},
        {"no title here", ""},
        {"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(platform::HtmlTitle::Find(c.html), c.title) << c.html;
}

namespace {

// The id holds a pipe, a space and an ampersand on purpose, so the survey test fails if any of
// them reaches the query unescaped.
class User : public engine::Component, public InAppUserSource {
public:
    std::string InAppExtUserId() const override { return "auth0|7 x&y"; }
};

// Builds a modal with the given number of buttons; the listener gets one template for one button
// and another for two. The lambda copies the count because the prefab is instantiated long after
// this function has returned.
engine::Prefab ModalTemplate(int buttons)
{
    return engine::Prefab([buttons](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>("Modal", parent);
        // Inactive before the popup component is added, so the component is not live while its
        // text and button fields are still unset.
        go->SetActive(false);
        auto* popup = go->AddComponent<InAppMessageModalCustomPopup>();
        popup->_headerText = uitest::MakeRect("Header", go, 0, 1500, 1080, 100)->AddComponent<engine::Text>();
        popup->_messageText =
            uitest::MakeRect("Message", go, 0, 1300, 1080, 100)->AddComponent<engine::Text>();
        for (int i = 0; i < buttons; ++i) {
            // Buttons are 400 wide and start 500 apart, so button 0 covers x 100 to 500 and button
            // 1 covers 600 to 1000. Both fit the 1080 wide screen without overlapping, which keeps
            // a tap on one from landing on the other.
            auto* b = uitest::MakeRect("Button" + std::to_string(i), go, 100 + 500.f * i, 500, 400, 150);
            b->AddComponent<engine::Image>();
            // Tests find and tap a button through its label, so each button needs a text child to
            // receive the wording from the message.
            uitest::MakeRect("Label", b, 0, 0, 400, 150)->AddComponent<engine::Text>();
            popup->_buttons.push_back(b->AddComponent<engine::Button>());
        }
        return go;
    });
}

// The parts fill the 1080 width side by side: icon 0 to 200, content 200 to 1000, exit button 1000
// to 1080. The popup starts at y 2000, above the 1920 high screen, and has to travel down to its
// destination at 1700.
engine::Prefab SlideUpTemplate()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = uitest::MakeRect("SlideUp", parent->gameObject(), 0, 2000, 1080, 200);
        auto* popup = go->AddComponent<InAppMessageSlideUpCustomPopup>();
        popup->_iconImage = uitest::MakeImage("Icon", go, 0, 0, 200, 200);
        popup->_contentMessage =
            uitest::MakeRect("Content", go, 200, 0, 800, 100)->AddComponent<engine::Text>();
        // A recognisable preset, so a test can tell whether the popup replaced the template's
        // content or left it.
        popup->_contentMessage->SetText("template text");
        auto* exit = uitest::MakeImage("Exit", go, 1000, 100, 80, 80);
        popup->_exitButton = exit->gameObject()->AddComponent<engine::Button>();
        popup->_canvasGroup = go->AddComponent<engine::CanvasGroup>();
        // The destination hangs from the popup's parent and not from the popup. As a child it
        // would move along with the popup and could never be reached.
        popup->_slideDownDest = uitest::MakeRect("Dest", parent->gameObject(), 0, 1700, 10, 10)->transform();
        return go;
    });
}

// Wires a listener with all its templates, a canvas and a browser panel to an sdk, and gives tests
// short helpers for building messages and counting requests.
class InAppTest : public ::testing::Test {
protected:
    // The server starts first, then the scene is built, and the listener's object stays inactive
    // until its last field is set. Only after activation is the sdk told about the listener, so no
    // message can arrive at a half-filled one.
    void SetUp() override
    {
        server.Start();
        for (const char* path : {"/one", "/two"})
            server.Route("GET", path,
                         [](const devserver::Request&) { return devserver::Response::Text("ok"); });
        // The title starts with a blank so that the browser test can see it trimmed in the title
        // field while the page itself is handed on unchanged.
        server.Route("GET", "/page", [](const devserver::Request&) {
            return devserver::Response::Text("<html><title> Offer</title>hi</html>");
        });
        server.Route("GET", "/form", [](const devserver::Request&) {
            return devserver::Response::Text("<title>Form</title>");
        });
        auto* canvas = uitest::MakeCanvas();
        auto* panel = uitest::MakeRect("WebviewPopup", canvas, 0, 0, 1080, 1920);
        panel->SetActive(false);
        auto* object = GameObject::Create("InAppListener");
        object->SetActive(false);
        listener = object->AddComponent<AnalyticsInAppMessengerListener>();
        listener->ModalPopup1ButtonTemplate = ModalTemplate(1);
        listener->ModalPopup2ButtonTemplate = ModalTemplate(2);
        listener->SlideUpPopupTemplate = SlideUpTemplate();
        listener->CanvasTransform = canvas->transform();
        listener->WebviewPopup = panel;
        listener->webTitleName =
            uitest::MakeRect("Title", canvas, 0, 1800, 1080, 100)->AddComponent<engine::Text>();
        // Remembers the web view most recently made by the listener. The pointer stays null until
        // a browser is first opened, which is why pump conditions test it before reading shown.
        listener->WebViewFactory = [this](GameObject* browser, engine::RectTransform*) {
            webView = browser->AddComponent<RecordingInAppWebView>();
            return webView;
        };
        listener->UserSource = object->AddComponent<User>();
        listener->SurveyPopupTemplate = engine::Prefab([](engine::Transform* parent) {
            auto* go = GameObject::CreateWith<engine::RectTransform>("Survey", parent);
            go->SetActive(false);
            auto* popup = go->AddComponent<SurveyPopup>();
            auto* yes = uitest::MakeRect("Yes", go, 100, 500, 400, 150);
            yes->AddComponent<engine::Image>();
            uitest::MakeRect("Label", yes, 0, 0, 400, 150)->AddComponent<engine::Text>();
            popup->_yesButton = yes->AddComponent<engine::Button>();
            popup->_title = uitest::MakeRect("T", go, 0, 1500, 1080, 100)->AddComponent<engine::Text>();
            return go;
        });
        object->SetActive(true);
        // The sdk looks the listener up by name, so this string has to match the name of the
        // object created above.
        sdk.SetInAppMessageListener("InAppListener");
    }

    // The first argument is the inside of the buttons array, without brackets, and the second a
    // complete JSON object. An empty first argument therefore yields a message with zero buttons,
    // which one test relies on.
    std::string Modal(const std::string& buttons, const std::string& extras = "{}")
    {
        return R"({"type":"modal","header":"News","message":"Read","buttons":[)" + buttons +
               R"(],"extras":)" + extras + "}";
    }
    // Takes the path without its leading slash, as the base URL ends in one, whereas Gets compares
    // against the server's route and needs the slash: Url("one") is counted by Gets("/one").
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    size_t Gets(const std::string& path) const { return server.Requests("GET", path).size(); }
    // Waits for a condition and not for a fixed number of frames, because requests to the server
    // finish in their own time.
    bool Pump(const std::function<bool()>& done) { return http_test::PumpUntil(driver, done); }
    // The pings' answers are not observed; let them land before the engine goes.
    void TearDown() override
    {
        Pump([] { return platform::http::HttpClient::Current().activeCount() == 0; });
    }

    // Declaration order matters here: sdk takes its data folder from device and ui takes driver,
    // so both must come after them. Destruction runs in reverse, which leaves the server standing
    // until everything that might call it is gone.
    devserver::DevServer server;
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    platform::AnalyticsSdk sdk{device.folder().string() + "/data", ""};
    engine::testing::UiDriver ui{driver};
    AnalyticsInAppMessengerListener* listener{nullptr};
    RecordingInAppWebView* webView{nullptr};
};

} // namespace

TEST_F(InAppTest, AModalWithTwoButtonsPingsEachButtonsExtrasUrlAndOpensItsUri)
{
    // Two kinds of address are in play: the extras hold one ping URL per button position, while a
    // button's own uri is the page to open. Only the first button has a uri.
    std::string extras =
        R"({"button_one_url":")" + Url("one") + R"(","button_two_url":")" + Url("two") + R"("})";
    std::string buttons =
        R"({"text":"Open","id":11,"uri":")" + Url("page") + R"("},{"text":"Later","id":12})";
    ASSERT_TRUE(sdk.DeliverInAppMessage(Modal(buttons, extras)));
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "InAppMessageReceivedCallback message: modal"));
    EXPECT_FALSE(driver.log().Contains(LogType::Log, Url("page"))) << "the message text stays out of the log";
    driver.Step();
    ASSERT_TRUE(ui.FindByLabel("Open"));
    EXPECT_EQ(sdk.CallsOf("InAppMessageImpression").size(), 1u);

    ASSERT_TRUE(ui.TapLabel("Open"));
    // The ping and the page load are separate requests that may finish in either order, so the
    // wait covers both before anything is checked.
    ASSERT_TRUE(Pump([&] { return Gets("/one") == 1 && webView && webView->shown; }));
    EXPECT_EQ(Gets("/two"), 0u);
    EXPECT_FALSE(server.Requests("GET", "/one")[0].Header("Authorization")) << "a plain GET";
    EXPECT_EQ(webView->baseUrl, Url("page"));
    EXPECT_EQ(webView->loaded, "<html><title> Offer</title>hi</html>");
    EXPECT_EQ(listener->webTitleName->text(), "Offer");
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "In-app messenger Click: Open"));
    driver.Step();
    EXPECT_FALSE(ui.FindByLabel("Open")) << "the popup closes on a click";

    ASSERT_TRUE(sdk.DeliverInAppMessage(Modal(buttons, extras)));
    driver.Step();
    // This button has no uri, so the tap is about its ping and its click record alone.
    ASSERT_TRUE(ui.TapLabel("Later"));
    ASSERT_TRUE(Pump([&] { return Gets("/two") == 1; }));
    EXPECT_EQ(Gets("/one"), 1u);
    auto clicks = sdk.CallsOf("InAppMessageButtonClicked");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["buttonId"], 11);
    EXPECT_EQ(clicks[1]["buttonId"], 12);

    // A page asking to close the survey closes the browser.
    webView->handler("any/path", {{"action", "close-survey"}});
    EXPECT_FALSE(listener->IsBrowserOpen());
    EXPECT_FALSE(listener->WebviewPopup->activeSelf());
}

TEST_F(InAppTest, OneButtonUsesTheFirstExtrasUrlAndOtherCountsShowNothing)
{
    ASSERT_TRUE(sdk.DeliverInAppMessage(
        Modal(R"({"text":"Go","id":1})", R"({"button_one_url":")" + Url("one") + R"("})")));
    driver.Step();
    ASSERT_TRUE(ui.TapLabel("Go"));
    ASSERT_TRUE(Pump([&] { return Gets("/one") == 1; }));

    // The count is taken once the valid message has been dealt with. Zero buttons, three buttons,
    // an unknown type and text that is not JSON must then add no child to the canvas, and the
    // impression count must stay at the one from the Go message.
    size_t children = listener->CanvasTransform->childCount();
    sdk.DeliverInAppMessage(Modal(""));
    sdk.DeliverInAppMessage(Modal(R"({"text":"A"},{"text":"B"},{"text":"C"})"));
    sdk.DeliverInAppMessage(R"({"type":"banner"})");
    sdk.DeliverInAppMessage("not json");
    driver.Step();
    EXPECT_EQ(listener->CanvasTransform->childCount(), children);
    EXPECT_EQ(sdk.CallsOf("InAppMessageImpression").size(), 1u);
}

TEST_F(InAppTest, OnlyWebAddressesAreOpenedInTheBrowser)
{
    // Script, file and app schemes and an empty address are all refused. The browser state and the
    // panel are checked separately, since a panel left showing would cover the screen even with no
    // browser open.
    for (const char* uri : {"javascript:alert(1)", "file:///etc/passwd", "voxla://auth/callback", ""}) {
        listener->OnClickOpenBrowser(uri);
        EXPECT_FALSE(listener->IsBrowserOpen()) << uri;
        EXPECT_FALSE(listener->WebviewPopup->activeSelf()) << uri;
    }
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "not a web address"));
}

TEST_F(InAppTest, TheSurveyPromptOpensTheFormWithTheEscapedUserId)
{
    listener->OnOpenSurveyPopup({"Tell us", "Two minutes", Url("form?lang=en"), "Start"});
    driver.Step();
    ASSERT_TRUE(ui.TapLabel("Start"));
    ASSERT_TRUE(Pump([&] { return Gets("/form") == 1 && webView && webView->shown; }));
    auto request = server.Requests("GET", "/form")[0];
    // The form address already has a query, so the id is joined with an ampersand. The raw query
    // shows the escaping and Param the decoded value; had the id's own ampersand gone out bare,
    // the server would have read userId as ending at the x.
    EXPECT_EQ(request.query, "lang=en&userId=auth0%7C7%20x%26y");
    EXPECT_EQ(request.Param("userId"), "auth0|7 x&y");
    EXPECT_EQ(listener->webTitleName->text(), "Form");
    driver.Step();
    EXPECT_FALSE(ui.FindByLabel("Start")) << "the prompt closes after yes";
}

TEST_F(InAppTest, ASlideUpMessageShowsWithItsPictureAndLeavesAfterItsTime)
{
    server.Route("GET", "/missing.png",
                 [](const devserver::Request&) { return devserver::Response::Text("gone", 404); });
    ASSERT_TRUE(sdk.DeliverInAppMessage(R"({"type":"slideup","message":"New module","image_uri":")" +
                                        Url("missing.png") + R"(","extras":{}})"));
    // Checked before any frame has run: the impression is recorded on delivery, while the popup
    // itself has to be waited for below.
    EXPECT_EQ(sdk.CallsOf("InAppMessageImpression").size(), 1u);
    InAppMessageSlideUpCustomPopup* popup = nullptr;
    ASSERT_TRUE(Pump([&] {
        popup = engine::FindObjectOfType<InAppMessageSlideUpCustomPopup>();
        return popup != nullptr;
    }));
    EXPECT_EQ(popup->_contentMessage->text(), "template text") << "no picture: the template shows";
    // The popup is destroyed later in this test, and a Ref turns false when that happens, whereas
    // the raw pointer would dangle.
    engine::Ref<GameObject> object(popup->gameObject());
    driver.Advance(1.5);
    EXPECT_NEAR(popup->transform()->position().y, popup->_slideDownDest->position().y, 0.01);
    // The popup leaves here because its exit button is tapped, not because its display time runs
    // out. The tap counts as a click on the message.
    ASSERT_TRUE(ui.Tap(popup->_exitButton->gameObject()));
    EXPECT_EQ(sdk.CallsOf("InAppMessageClicked").size(), 1u);
    driver.Advance(1);
    EXPECT_FALSE(object) << "gone after its close motion";
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "404"));
}

TEST(InAppBadgeNotice, TextsOfOneAndSeveralBadges)
{
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    auto& table = platform::Device::Current()->localization();
    table.SetTexts("en-US", {{"badge_all", "all"}});
    table.SetCurrentLanguageCode("en-US");
    // Gives Closer (1/3) - Closed all deals: the tier and tier count follow the name, and the
    // placeholder takes the localized badge_all text set above. The next badge has its flag off
    // and a count of zero, so it shows no bracket, and its tier 2 puts a 2 in the text.
    AwardedBadge tiered{"b1", "Closer", "Closed %s deals", true, 1, 3, "5", "-1", "-1", nullptr};
    EXPECT_EQ(InAppMessageSlideUpCustomPopup::CombinedSingularityDescriptionContent(tiered),
              "Closer (1/3) - Closed " +
                  platform::Device::Current()->localization().GetText("badge_all").value_or("") + " deals");
    AwardedBadge plain{"b2", "Starter", "Finished %s", false, 2, 0, "1", "2", "3", nullptr};
    EXPECT_EQ(InAppMessageSlideUpCustomPopup::CombinedSingularityDescriptionContent(plain),
              "Starter - Finished 2");
    // Tier 0 has no value to insert, so the placeholder is replaced by nothing and the blank
    // before it stays.
    plain.CurrentTier = 0;
    EXPECT_EQ(InAppMessageSlideUpCustomPopup::FinalizedDescription(plain), "Finished ");
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "No tier"));
    AwardedBadge third{"b3", "Coach", "", false, 0, 0, "", "", "", nullptr};
    // Several badges at once are listed by name only, so an empty description, as in the third
    // one, does no harm.
    EXPECT_EQ(InAppMessageSlideUpCustomPopup::CombinePluralityDescriptionContent({tiered, plain, third}),
              "Closer, Starter, Coach");
}
