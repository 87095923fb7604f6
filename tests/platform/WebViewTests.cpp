/*
 * Drives WebView against a local dev server and checks what it reports through its message, load
 * and error events. The fixture registers the routes, starts the server, creates the view and
 * collects each event in a vector. Tests start a navigation, pump the HTTP client and the main
 * loop until a vector grows, and then inspect the view. Nothing arrives during the call itself, so
 * a check made straight after a call proves the delay, and one made after pumping or stepping
 * proves the result.
 */
#include "devserver/DevServer.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "platform/webview/Uri.h"
#include "platform/webview/WebView.h"
#include "tests/platform/HttpTestSupport.h"
#include "tests/platform/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using platform::PageBridge;
using platform::Uri;
using platform::WebView;
using platform::WebViewMessage;

TEST(WebViewMessageTest, ParsesPathAndArguments)
{
    struct Case {
        const char* url;
        const char* path;
        std::map<std::string, std::string> args;
    };
    // The cases fix the parsing rules: %2B becomes a plus while a bare plus becomes a blank, a
    // trailing slash and the fragment are dropped, the last of two equal keys wins (code=2), and a
    // key without a value maps to empty text. "S" is lowered in Scheme, but RawMessage keeps the
    // address as it was given.
    const Case cases[] = {
        {"s://task-close", "task-close", {}},
        {"s://mission1-task3-done?data=%7B%22a%22%3A1%7D", "mission1-task3-done", {{"data", "{\"a\":1}"}}},
        {"s://x?data=", "x", {{"data", ""}}},
        {"s://x?other=1", "x", {{"other", "1"}}},
        {"s://x?data=a%2Bb", "x", {{"data", "a+b"}}},
        {"s://x?data=a+b", "x", {{"data", "a b"}}},
        {"s://x/", "x", {}},
        {"S://auth/callback?code=1&code=2&flag#error=e", "auth/callback", {{"code", "2"}, {"flag", ""}}},
    };
    for (const auto& c : cases) {
        auto m = WebViewMessage::Parse(c.url);
        ASSERT_TRUE(m) << c.url;
        EXPECT_EQ(m->RawMessage, c.url);
        EXPECT_EQ(m->Scheme, "s");
        EXPECT_EQ(m->Path, c.path) << c.url;
        EXPECT_EQ(m->Args, c.args) << c.url;
    }
    // A colon alone is not enough: mailto has a scheme but lacks the "://" that a message needs.
    EXPECT_FALSE(WebViewMessage::Parse("no scheme here"));
    EXPECT_FALSE(WebViewMessage::Parse("mailto:a@b"));
}

TEST(UriTest, EscapesAndEncodes)
{
    // An escape already present, such as %41, is left alone; escaping its percent sign again would
    // change the address.
    EXPECT_EQ(Uri::Escape("http://h/a?scope=openid profile&x=%41"),
              "http://h/a?scope=openid%20profile&x=%41");
    EXPECT_EQ(Uri::EncodeComponent("Error: a&b=c d"), "Error%3A%20a%26b%3Dc%20d");
    // Malformed escapes pass through unchanged rather than being dropped or failing.
    EXPECT_EQ(Uri::Decode("%zz%4"), "%zz%4");
    // A relative name replaces the last path segment and drops the old query, a leading slash
    // replaces the whole path, and an address with its own scheme ignores the base.
    EXPECT_EQ(Uri::Resolve("http://h:1/a/b?q", "c"), "http://h:1/a/c");
    EXPECT_EQ(Uri::Resolve("http://h:1/a/b", "/c?d"), "http://h:1/c?d");
    EXPECT_EQ(Uri::Resolve("http://h:1/a/b", "voxla://auth/callback"), "voxla://auth/callback");
}

namespace {

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Route("GET", "/page", [](const devserver::Request&) {
            auto r = devserver::Response::Text("<p>hello</p>");
            r.contentType = "text/html";
            return r;
        });
        server.Route("GET", "/missing",
                     [](const devserver::Request&) { return devserver::Response::Text("no", 404); });
        auto redirect = [](std::string to) {
            // The handler keeps its own copy of the target, because it is called long after the
            // outer lambda has returned.
            return [to](const devserver::Request&) {
                auto r = devserver::Response::Text("", 302);
                r.headers.emplace_back("Location", to);
                return r;
            };
        };
        server.Route("GET", "/hop", redirect("/page"));
        server.Route("GET", "/callback", redirect("voxla://auth/callback?code=abc&state=s"));
        server.Route("GET", "/to-file", redirect("file:///etc/passwd"));
        server.Route("GET", "/loop", redirect("/loop"));
        server.Start();
        view = engine::GameObject::Create("View")->AddComponent<WebView>();
        messages = view->OnMessageReceived.Connect(
            [this](WebView&, const WebViewMessage& m) { received.push_back(m); });
        loads = view->OnPageLoaded.Connect(
            [this](WebView&, int status, const std::string& url) { loaded.emplace_back(status, url); });
        errors = view->OnPageErrorReceived.Connect(
            [this](WebView&, int, const std::string& reason) { failed.push_back(reason); });
    }

    bool Pump(const std::function<bool()>& done) { return http_test::PumpUntil(driver, done); }
    // Drops the path's leading slash, so the base address has to end in one: "/page" is joined as
    // "page".
    std::string Url(const std::string& path) const { return server.BaseUrl() + path.substr(1); }

    devserver::DevServer server;
    engine::testing::TestDriver driver;
    WebView* view{nullptr};
    std::vector<WebViewMessage> received;
    std::vector<std::pair<int, std::string>> loaded;
    std::vector<std::string> failed;
    // Declared last and so destroyed first, while the vectors that the callbacks write to still
    // exist.
    engine::Connection messages, loads, errors;
};

} // namespace

TEST_F(WebViewTest, LoadsPagesFollowsRedirectsAndKeepsAHistory)
{
    view->Load(Url("/hop"));
    ASSERT_TRUE(Pump([&] { return !loaded.empty(); }));
    // The load is reported under the address the redirect led to, and /hop does not enter the
    // history checked below.
    EXPECT_EQ(loaded.back(), std::make_pair(200, Url("/page")));
    EXPECT_EQ(view->Html(), "<p>hello</p>");
    EXPECT_EQ(server.Requests("GET", "/hop").size(), 1u);

    view->Load(Url("/missing"));
    ASSERT_TRUE(Pump([&] { return loaded.size() == 2; }));
    // An error status still counts as a loaded page: it arrives through OnPageLoaded and gets a
    // history entry.
    EXPECT_EQ(view->StatusCode(), 404);
    EXPECT_EQ(view->History(), (std::vector<std::string>{Url("/page"), Url("/missing")}));
    ASSERT_TRUE(view->CanGoBack());
    // Going back loads the page again, hence the third load event, and ends on the first entry,
    // from where no further step back is possible.
    view->GoBack();
    ASSERT_TRUE(Pump([&] { return loaded.size() == 3; }));
    EXPECT_EQ(view->Url(), Url("/page"));
    EXPECT_FALSE(view->CanGoBack());

    // The address only labels the given HTML. The .invalid domain is reserved and never resolves,
    // so fetching it could not succeed.
    view->LoadHTMLString("<b>survey</b>", "https://example.invalid/s");
    ASSERT_TRUE(Pump([&] { return loaded.size() == 4; }));
    EXPECT_EQ(view->Html(), "<b>survey</b>");
    EXPECT_EQ(view->Url(), "https://example.invalid/s");
}

TEST_F(WebViewTest, ACallbackNavigationBecomesAMessageAndIsNotLoaded)
{
    view->Load(Url("/page"));
    ASSERT_TRUE(Pump([&] { return !loaded.empty(); }));
    view->Load(Url("/callback"));
    ASSERT_TRUE(Pump([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].Path, "auth/callback");
    EXPECT_EQ(received[0].Arg("code"), "abc");
    EXPECT_EQ(view->Url(), Url("/page")) << "the page stays";
    EXPECT_EQ(loaded.size(), 1u);

    // The scheme is matched without regard to case, so upper-case VOXLA becomes a message too.
    view->InjectNavigation("VOXLA://mission5-task2-survey-submit?action=close-survey");
    EXPECT_EQ(received.size(), 1u) << "delivered later, on the main loop";
    ASSERT_TRUE(Pump([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1].Arg("action"), "close-survey");
}

TEST_F(WebViewTest, RefusesRedirectsIntoFilesAndRedirectLoops)
{
    view->Load(Url("/to-file"));
    ASSERT_TRUE(Pump([&] { return failed.size() == 1; }));
    view->Load(Url("/loop"));
    ASSERT_TRUE(Pump([&] { return failed.size() == 2; }));
    EXPECT_EQ(failed[1], "Too many redirects");
    // The first request plus one for each redirect followed; the answer to the last one goes over
    // the limit.
    EXPECT_EQ(server.Requests("GET", "/loop").size(), static_cast<size_t>(WebView::kMaxRedirects + 1));
    EXPECT_TRUE(loaded.empty());
    // An injected navigation meets the same refusal as a server's redirect. No page has loaded at
    // any point, so the address stays empty.
    view->InjectNavigation("file:///etc/passwd");
    ASSERT_TRUE(Pump([&] { return failed.size() == 3; }));
    EXPECT_TRUE(view->Url().empty());
}

TEST_F(WebViewTest, LoadsLocalFilesOnlyBelowItsFileRoot)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "pkg/css");
    // Shares the prefix "pkg" with the allowed folder, so comparing paths as plain text would
    // wrongly let it in.
    std::filesystem::create_directories(dir / "pkg-other");
    std::ofstream(dir / "pkg/index.html") << "<title> Task </title><h1>task</h1>";
    std::ofstream(dir / "pkg/css/a.html") << "nested";
    std::ofstream(dir / "pkg-other/index.html") << "other";
    std::ofstream(dir / "secret.html") << "secret";
    // The request is only recorded. It opens nothing by itself, as the load just below still fails
    // until a file root is set.
    WebView::SetAllowFileAccessFromFileURLs(true);
    EXPECT_TRUE(WebView::FileAccessFromFileURLsRequested());
    EXPECT_FALSE(WebView::FilePagesMayReachAnyOrigin());

    view->Load("file://" + (dir / "pkg/index.html"));
    ASSERT_TRUE(Pump([&] { return failed.size() == 1; })) << "no file root: no local page";

    view->SetFileRoot(dir / "pkg");
    // Covers a plain "..", the same step written as %2E%2E, the sibling folder with the shared
    // prefix, the root folder itself and an absolute path elsewhere. The encoded case requires the
    // check to be made on the decoded path.
    const std::string refused[] = {"file://" + (dir / "pkg/../secret.html"),
                                   "file://" + dir.path() + "/pkg/%2E%2E/secret.html",
                                   "file://" + (dir / "pkg-other/index.html"), "file://" + (dir / "pkg"),
                                   "file:///etc/passwd"};
    for (const auto& url : refused) {
        // Earlier failures stay in the vector, so each refusal is awaited as one more than the
        // count before it.
        const size_t before = failed.size();
        view->Load(url);
        ASSERT_TRUE(Pump([&] { return failed.size() == before + 1; })) << url;
        EXPECT_EQ(failed.back(), "Local file outside the page's folder") << url;
    }
    EXPECT_TRUE(loaded.empty());

    view->Load("file://" + (dir / "pkg/css/a.html"));
    ASSERT_TRUE(Pump([&] { return loaded.size() == 1; }));
    view->Load("file://" + (dir / "pkg/index.html"));
    ASSERT_TRUE(Pump([&] { return loaded.size() == 2; }));
    EXPECT_EQ(view->Title(), "Task ");
    const size_t before = failed.size();
    view->Load("file://" + (dir / "pkg/absent.html"));
    ASSERT_TRUE(Pump([&] { return failed.size() == before + 1; }));
}

TEST_F(WebViewTest, ADeclaredPageAnswersCallsOfItsOwnFunctionsWithJsonArguments)
{
    TempDir dir;
    std::ofstream(dir / "index.html") << R"(<html><script type="application/json" id="voxla-bridge">
        {"functions": ["Kivra.Mission1Task4", "I18n.setLang"],
         "messages": [{"path": "mission1-task4-done", "data": {"a": [1, 2]}}, {"path": "task-close"}]}
        </script></html>)";
    view->SetFileRoot(dir.path());
    view->Load("file://" + (dir / "index.html"));
    ASSERT_TRUE(Pump([&] { return loaded.size() == 1; }));
    ASSERT_TRUE(view->Bridge());
    ASSERT_EQ(view->Bridge()->messages().size(), 2u);
    // The data is kept as compact JSON text, so the blank in [1, 2] is gone. A message declared
    // without data has no value at all, which differs from an empty one.
    EXPECT_EQ(view->Bridge()->messages()[0].data, R"({"a":[1,2]})");
    EXPECT_FALSE(view->Bridge()->messages()[1].data);

    struct Case {
        const char* script;
        const char* code;
    };
    // A call gets "0" when its function is declared and its arguments are plain literals; none at
    // all, a single-quoted string and a closing semicolon are accepted. An expression inside the
    // argument or a second statement after the call is a bad argument, an undeclared name is not a
    // function, and a bare alert(1) is not seen as a call of the page.
    const Case cases[] = {
        {"window.Kivra.Mission1Task4()", "0"},
        {R"(window.Kivra.Mission1Task4({"userProfile":{},"missionData":{"x":"a'b"}}))", "0"},
        {"window.Kivra.Mission1Task4([1,null]);", "0"},
        {"window.I18n.setLang('en-US')", "0"},
        {"window.Kivra.Mission1Task4({\"a\": alert(1)})", PageBridge::kBadArgument},
        {"window.Kivra.Mission1Task4('x'); alert(1)", PageBridge::kBadArgument},
        {"window.I18n.setLang('en'+document.cookie+'')", PageBridge::kBadArgument},
        {"window.Kivra.Mission2Task4({})", PageBridge::kNotAFunction},
        {"alert(1)", PageBridge::kNotACall},
    };
    for (const auto& c : cases)
        view->EvaluateJavaScript(c.script);
    // One step answers all the queued scripts, and Calls keeps them in the order they were asked,
    // so index i matches case i.
    driver.Step();
    ASSERT_EQ(view->Calls().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(view->Calls()[i].result) << cases[i].script;
        EXPECT_EQ(view->Calls()[i].result->resultCode, cases[i].code) << cases[i].script;
    }

    view->SetScriptHandler([](const std::string&, const std::string&) { return WebView::ScriptResult{"7", "t"}; });
    std::string code;
    view->EvaluateJavaScript("window.Kivra.Mission1Task4()", [&](const WebView::ScriptResult& r) { code = r.resultCode; });
    driver.Step();
    EXPECT_EQ(code, "7") << "a test's handler wins over the declaration";
}

TEST_F(WebViewTest, TheBackActionClosesOnlyWhenAHandlerLetsIt)
{
    EXPECT_FALSE(view->RequestClose()) << "nobody answers: the view stays";
    EXPECT_FALSE(view->gameObject()->isPendingDestroy());

    int asked = 0;
    // Counts the question but leaves the flag as it finds it, so the view must stay open unless
    // another handler sets it.
    auto refuse = view->OnCloseRequested.Connect([&](WebView&, bool&) { ++asked; });
    EXPECT_FALSE(view->RequestClose());
    auto allow = view->OnCloseRequested.Connect([&](WebView&, bool& mayClose) { mayClose = true; });
    // The Ref turns null when the object is destroyed. The raw view pointer does not, and must not
    // be used after the close succeeds.
    engine::Ref<engine::GameObject> object(view->gameObject());
    EXPECT_TRUE(view->RequestClose());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(object) << "a view that may close goes with its object";
}

TEST_F(WebViewTest, FollowsItsReferenceRectangleAndRecordsItsGestures)
{
    // This fixed frame is set aside while a reference rectangle is followed, and comes back once
    // that rectangle is destroyed, as the last frame check shows.
    view->SetFrame({1, 2, 3, 4});
    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Area");
    auto* rect = static_cast<engine::RectTransform*>(canvas->transform());
    rect->SetSizeDelta({300, 200});
    view->SetReferenceRect(rect);
    EXPECT_TRUE(view->FollowsReferenceRect());
    EXPECT_FLOAT_EQ(view->Frame().width, 300);
    rect->SetSizeDelta({500, 200});
    EXPECT_FLOAT_EQ(view->Frame().width, 500) << "re-read when the layout changes";
    engine::DestroyImmediate(canvas);
    EXPECT_EQ(view->Frame(), (engine::Rect{1, 2, 3, 4}));

    EXPECT_FALSE(view->SwipeNavigation());
    view->SetSwipeNavigation(true);
    view->SetOverscrollBounce(false);
    EXPECT_EQ(view->SwipeNavigation(), true);
    EXPECT_EQ(view->OverscrollBounce(), false);
}

TEST_F(WebViewTest, RecordsWhatItIsAskedAndAnswersScriptsLater)
{
    view->SetFrame({0, 0, 1080, 1920});
    view->CleanCache();
    view->Show(false, WebView::Edge::None, 0.4f);
    view->Hide(true, WebView::Edge::Bottom, 0.25f);
    EXPECT_EQ(view->Frame().height, 1920);
    EXPECT_EQ(view->CacheClearCount(), 1);
    ASSERT_EQ(view->VisibilityChanges().size(), 2u);
    EXPECT_TRUE(view->VisibilityChanges()[0].shown);
    EXPECT_FALSE(view->IsShown());

    // Answers by the script's text, so the two results below can be told apart and their order
    // checked.
    view->SetScriptHandler([](const std::string&, const std::string& js) {
        return js == "window.Indicator.done();" ? WebView::ScriptResult{"0", "ok"}
                                                : WebView::ScriptResult{"1", "nope"};
    });
    std::vector<WebView::ScriptResult> results;
    view->EvaluateJavaScript("window.Indicator.done();",
                             [&](const WebView::ScriptResult& r) { results.push_back(r); });
    view->EvaluateJavaScript("bad()", [&](const WebView::ScriptResult& r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    driver.Step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].data, "ok");
    EXPECT_EQ(results[1].resultCode, "1");
    EXPECT_EQ(view->EvaluatedScripts().size(), 2u);
}

TEST_F(WebViewTest, ADestroyedViewDeliversNothing)
{
    // The delay keeps the reply outstanding while the view is destroyed, so a load, a message and
    // a script answer are all pending at that moment.
    server.InjectFault("GET", "/page", devserver::Fault{.delaySeconds = 0.2});
    view->Load(Url("/page"));
    view->InjectNavigation("voxla://x");
    bool scriptDone = false;
    view->EvaluateJavaScript("1", [&](const WebView::ScriptResult&) { scriptDone = true; });
    engine::DestroyImmediate(view->gameObject());
    // Keeps polling and stepping so the delayed reply has time to arrive; checking at once would
    // pass even if late events were still delivered.
    for (int i = 0; i < 30; ++i) {
        platform::http::HttpClient::Current().Poll(10);
        driver.Step();
    }
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(scriptDone);
}
