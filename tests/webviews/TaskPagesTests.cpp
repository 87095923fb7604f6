/*
 * Runs the task-page host against a development server in the same process. A zipped page is
 * downloaded, unpacked under the device's Web folder, loaded into a web view and called with its
 * start data; messages from the page then become requests, shares or a close. The fixture builds
 * the scene and session, serves packages, and reads results from two records: the calls made to
 * the page and the requests the server received. Much of this is asynchronous, so the tests pump
 * frames until a condition holds and only then count.
 */
#include "devserver/ContentArchive.h"
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/notes/NoteItemModel.h"
#include "model/records/TaskItemModel.h"
#include "model/records/UserProfile.h"
#include "platform/intents/ShareSheet.h"
#include "platform/testing/TestDevice.h"
#include "platform/webview/Uri.h"
#include "platform/webview/WebView.h"
#include "scenes/TaskPageHosts.h"
#include "services/ApiService.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/localization/LocalizationManager.h"
#include "services/session/PersistentService.h"
#include "services/ui/LoadingOverlay.h"
#include "tests/devserver/LocalAccessToken.h"
#include "tests/platform/HttpTestSupport.h"
#include "training/missions/TaskOpening.h"
#include "webviews/taskpages/IMissionWebview.h"
#include "webviews/taskpages/MeetingPlannerWebviews.h"
#include "webviews/taskpages/Mission5Task1Webview.h"
#include "webviews/taskpages/Mission5Task2Webview.h"
#include "webviews/taskpages/SurveyResultWebviews.h"
#include "webviews/taskpages/Task3Webviews.h"
#include "webviews/taskpages/TaskPageFailurePopup.h"
#include "webviews/taskpages/WebviewController.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <typeinfo>

using nlohmann::json;

namespace {

// The session's current task; it shows up again as taskId=14 in requests and as the last part of
// the survey paths.
constexpr long long kTaskId = 14;

// A minimal page that declares its callable functions in a JSON block. The argument is pasted into
// the array ahead of the language function, so it must be one or more quoted names separated by
// commas; an empty one would leave a stray comma.
std::string Page(const std::string& functions, const std::string& title = "Task page")
{
    return "<html><head><title>" + title +
           R"(</title><script type="application/json" id="voxla-bridge">{"functions": [)" + functions +
           R"(, "I18n.setLang"]}</script></head></html>)";
}

// The task-page host on a holder of its own, over the local backend: the backend client with a
// valid token of the pilot trainee, the session with its profile and a current task, the loading
// overlay, and packages the tests serve as media.
class TaskPagesTest : public ::testing::Test {
protected:
    // The order matters: the server runs before its address goes into the configuration, and the
    // token is fetched before the scene is built. The session gets its profile and current task
    // only after the first step, and the requests made so far are forgotten last.
    void SetUp() override
    {
        server.Start();
        backend = devserver::LocalBackend::Install(server, {});
        user = backend->TraineeId();
        token = AccessToken();
        ASSERT_FALSE(token.empty());
        driver.LoadScene("Main", [this](engine::Scene&) {
            ApiConfiguration config;
            config.PRODUCTION_ServerEndpoint.EN_APIDomain = server.BaseUrl();
            config.PRODUCTION_ServerEndpoint.ZH_APIDomain = server.BaseUrl();
            auto* apiObject = engine::GameObject::Create("ApiService");
            // The object is switched off while the service is added and configured, and on again
            // only once the server addresses are in place.
            apiObject->SetActive(false);
            api = apiObject->AddComponent<ApiService>();
            api->Configure(config);
            apiObject->SetActive(true);
            session = engine::GameObject::Create("PersistentService")->AddComponent<PersistentService>();
            engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
            overlay = LoadingOverlay::Build();
            auto* holder = engine::GameObject::CreateWith<engine::RectTransform>("Holder");
            host = holder->AddComponent<WebviewController>();
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
            popup = TaskPageHosts::BuildFailurePopup();
            host->_failurePopup = popup;
        });
        driver.Step();
        api->SwitchServer("en");
        api->SetAccessToken(token);
        auto profile = std::make_shared<UserProfile>();
        profile->ExtUserId = user;
        profile->Name = "Ann Lee";
        session->GetCoreGameModel()->SetUserProfile(profile);
        auto task = std::make_shared<TaskItemModel>();
        task->TaskId = kTaskId;
        session->GetMissionDataModel()->OpenTask(task);
        closed = session->OnWebViewClosed.Connect([this] {
            // Counts the closes and notes whether the view still existed when the event was
            // raised, which cannot be found out afterwards.
            ++closes;
            viewAtClose = View() != nullptr;
        });
        // Drops what the setup itself asked for, so a test can expect an empty request list.
        server.ClearRequests();
    }
    void TearDown() override { server.Stop(); }

    engine::ApplicationInfo Application() const
    {
        engine::ApplicationInfo info;
        info.persistentDataPath = device.folder().string();
        return info;
    }
    std::string AccessToken() { return devserver_test::LocalAccessToken(server, *backend); }
    // Serves a package at "/test-pages/{name}.zip"; its URL.
    std::string Serve(const std::string& name, const std::vector<devserver::ContentArchive::Entry>& entries)
    {
        return ServeBytes(
            name, devserver::ContentArchive::Build(entries, "", devserver::ContentArchive::Encryption::None));
    }
    std::string ServeBytes(const std::string& name, std::string bytes)
    {
        const std::string path = "/test-pages/" + name + ".zip";
        backend->content().ServeMedia(path, std::move(bytes), "application/zip");
        // The base URL brings its own slash, so the one that starts the path is dropped.
        return server.BaseUrl() + path.substr(1);
    }
    // Where the host unpacks "name.zip"; an empty name gives the Web folder itself.
    std::string Folder(const std::string& name) const { return device.folder().string() + "/Web/" + name; }

    // A closed view can still be found while its destruction is pending. It is skipped, so a test
    // that has just closed a page sees null, and one that opens the next page does not get the old
    // view.
    platform::WebView* View() const
    {
        for (auto* view : engine::FindObjectsOfType<platform::WebView>(true))
            if (!view->gameObject()->isPendingDestroy())
                return view;
        return nullptr;
    }
    bool Pump(const std::function<bool()>& done) { return http_test::PumpUntil(driver, done); }
    // Until the page has loaded and every call made so far has its answer.
    bool Settled(size_t calls)
    {
        // The minimum number matters because all_of holds for an empty list: without it a page
        // that was not called yet would pass as settled. Most pages here are waited for with 2,
        // their start call and the language call.
        return Pump([&] {
            auto* v = View();
            if (!v || v->Calls().size() < calls)
                return false;
            return std::all_of(v->Calls().begin(), v->Calls().end(),
                               [](const auto& c) { return c.result.has_value(); });
        });
    }
    // Each call as its script and result code, such as "window.I18n.setLang('en-US') -> 0", with
    // "?" while the answer is outstanding. Without a view the list is empty as well, so a test
    // that expects no calls has to check the view separately.
    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> out;
        if (auto* v = View())
            for (const auto& c : v->Calls())
                out.push_back(c.script + " -> " + (c.result ? c.result->resultCode : "?"));
        return out;
    }
    // Imitates a message from the page. No data leaves the query out, while an empty string still
    // sends "?data="; the two are different messages. The view is used unchecked, so the page has
    // to be open.
    void Send(const std::string& path, const std::optional<std::string>& data = std::nullopt)
    {
        std::string url = "voxla://" + path;
        if (data)
            url += "?data=" + platform::Uri::EncodeComponent(*data);
        View()->InjectNavigation(url);
        driver.Step();
        driver.Step();
    }
    std::vector<devserver::Request> Sent(const std::string& method, const std::string& path) const
    {
        return server.Requests(method, path);
    }
    // The path alone; the query with the task id is part of a request's target, not of the path it
    // is looked up by.
    std::string MissionDataPost() const { return "/v3/User/" + user + "/MissionData"; }

    // Declared before the driver, whose initialiser calls Application() and reads this device's
    // folder; members are built in the order they are declared.
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver{Application()};
    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
    std::string user;
    std::string token;
    ApiService* api{nullptr};
    PersistentService* session{nullptr};
    LoadingIndicatorPresenter* overlay{nullptr};
    WebviewController* host{nullptr};
    TaskPageFailurePopup* popup{nullptr};
    engine::Connection closed;
    int closes{0};
    bool viewAtClose{false};
};

} // namespace

TEST_F(TaskPagesTest, TheControllerIsChosenByPageTypeAndProgrammeCode)
{
    // One package serves all the tags, since the test looks only at the controller chosen and at
    // the page being loaded.
    const std::string url = Serve("any", {{"index.html", Page(R"("Kivra.Mission2Task3")")}});
    struct Case {
        const char* tag;
        const std::type_info* controller;
    };
    // The programme code in front can select a class of its own for a page: ZXU does for 5_3 and
    // 5_4, DOLV only for 5_4. Other codes get the mission's plain class. The code is matched with
    // its case, so "zxu_5_3" falls back to the plain page, and a mission and task without a page
    // give no controller.
    const Case cases[] = {
        {"ZXU_5_3", &typeid(ZXUMission5Task3Webview)},
        {"DOLV_5_3", &typeid(Mission5Task3Webview)},
        {"DOLV_5_4", &typeid(DOLVMission5Task4Webview)},
        {"QMH_5_4", &typeid(Mission5Task4Webview)},
        {"ZXU_5_4", &typeid(ZXUMission5Task4Webview)},
        {"S1_2_3", &typeid(Mission2Task3Webview)},
        {"S1_1_4", &typeid(Mission1Task4Webview)},
        {"S1_5_1", &typeid(Mission5Task1Webview)},
        {"S1_5_5", &typeid(Mission5Task5Webview)},
        {"zxu_5_3", &typeid(Mission5Task3Webview)},
        {"S1_2_9", nullptr},
    };
    for (const auto& c : cases) {
        host->LoadTaskWebviewByTag(url, c.tag, std::nullopt);
        auto* controller = host->missionWebviewController.Get();
        if (!c.controller) {
            EXPECT_FALSE(controller) << c.tag;
            ASSERT_TRUE(Pump([&] { return !overlay->IsPlaying(); })) << "an unknown page stops the indicator";
            EXPECT_FALSE(View());
            continue;
        }
        ASSERT_TRUE(controller) << c.tag;
        // Taken from the object and not from the pointer, so it is the exact class; a base class
        // in its place would not pass.
        EXPECT_EQ(typeid(*controller), *c.controller) << c.tag;
        ASSERT_TRUE(Pump([&] { return View() && !View()->Url().empty(); })) << c.tag;
        EXPECT_FALSE(overlay->IsPlaying()) << c.tag;
        controller->CloseWebview();
    }
    // Ten of the tags opened the page.
    EXPECT_EQ(Sent("GET", "/test-pages/any.zip").size(), 1u) << "one download, then the cache";

    // A tag with fewer than three fields names no page.
    host->LoadTaskWebviewByTag(url, "S1_2", std::nullopt);
    EXPECT_FALSE(host->missionWebviewController.Get());
    EXPECT_FALSE(overlay->IsPlaying());
}

TEST_F(TaskPagesTest, MeetingNotesOpenTheirMissionsPlannerWithTheNotesTaskId)
{
    const std::string url =
        Serve("meeting", {{"index.html", Page(R"("Kivra.Mission2Task4", "Kivra.Mission5Task4")")}});
    struct Case {
        const char* tag;
        const std::type_info* controller;
    };
    // Meeting notes follow a table of their own: QMH_5_4 gets the DOLV planner here, whereas a
    // task with that tag opens the plain page. ZXU has no planner for notes.
    const Case cases[] = {{"S1_2_4", &typeid(Mission2Task4Webview)},
                          {"QMH_5_4", &typeid(DOLVMission5Task4Webview)},
                          {"DOLV_5_4", &typeid(DOLVMission5Task4Webview)},
                          {"ZXU_5_4", nullptr},
                          {"S1_7_4", nullptr}};
    for (const auto& c : cases) {
        NoteItemModel note;
        note.TaskId = "77";
        note.Tag = c.tag;
        note.Url = url;
        // The mission data id does not fit 32 bits, so it comes back unchanged below only if it is
        // kept in 64 along the whole way.
        host->LoadMeetingNoteWebview(note, "window.Kivra.Mission2Task4({\"missionData\":{}})", 9000000000LL);
        auto* controller = host->missionWebviewController.Get();
        if (!c.controller) {
            EXPECT_FALSE(controller) << c.tag;
            continue;
        }
        ASSERT_TRUE(controller) << c.tag;
        EXPECT_EQ(typeid(*controller), *c.controller) << c.tag;
        // The note holds its task id as text; the controller gives it as a number.
        EXPECT_EQ(controller->NoteId(), 77);
        ASSERT_TRUE(Pump([&] { return View() && !View()->Url().empty(); })) << c.tag;
        EXPECT_EQ(controller->TaskId(), 77) << "a note's page works on its own task, not the current one";
        EXPECT_EQ(static_cast<MeetingPlannerWebview*>(controller)->MissionDataId(), 9000000000LL);
        controller->CloseWebview();
    }
}

TEST_F(TaskPagesTest, APackageIsExtractedOnceAndItsFolderIsTheCache)
{
    // Holds a file in a subfolder, an entry for an empty folder and the page itself. The query is
    // added to the URL only after the package is served.
    const std::string url = Serve("layout", {{"css/a.css", "body{}"},
                                             {"img/", ""},
                                             {"index.html", Page(R"("Kivra.Mission2Task3")", "First")}}) +
                            "?v=1";
    host->LoadTaskWebviewByTag(url, "S1_2_3", std::nullopt);
    ASSERT_TRUE(Pump([&] { return View() && View()->Title() == "First"; }));
    EXPECT_EQ(View()->Url(), "file://" + Folder("layout") + "/index.html")
        << "the query is not part of the folder";
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder("layout") + "/css/a.css"));
    EXPECT_TRUE(std::filesystem::is_directory(Folder("layout") + "/img"));
    host->missionWebviewController->CloseWebview();

    // The same address now serves another page, but the folder "layout" already exists, so neither
    // the new title nor a request may appear.
    Serve("layout", {{"index.html", Page(R"("Kivra.Mission2Task3")", "Second")}});
    server.ClearRequests();
    host->LoadTaskWebviewByTag(url, "S1_2_3", std::nullopt);
    // Waits for whatever title comes, so that a wrongly downloaded "Second" fails the comparison
    // below and does not merely run out the wait.
    ASSERT_TRUE(Pump([&] { return View() && !View()->Title().empty(); }));
    EXPECT_EQ(View()->Title(), "First");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TaskPagesTest, OnlyHttpsPagesPagesOfThisDeviceAndPackagedPagesOpen)
{
    const std::string packaged = Folder("pack") + "/index.html";
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://s.example/f?g=1", true},
        {"http://127.0.0.1:8080/pages/survey.html", true},
        {"http://localhost/s.html", true},
        {"http://[::1]:80/s.html", true},
        {"http://s.example/f", false},
        {"http://127.0.0.1.s.example/f", false},
        {"http://me@127.0.0.1/f", false},
        {"http://128.0.0.1/f", false},
        {"file://" + packaged, true},
        {packaged, true},
        {"file:///etc/hosts", false},
        {"file://" + Folder("pack") + "/../../secret.html", false},
        {device.folder().string() + "/Webby/index.html", false},
        {Folder(""), false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IMissionWebview::PageUrlFor(c.url).has_value(), c.opens) << c.url;
        // Both schemes begin with "http", and for them the survey check must agree with the page
        // check; file addresses part ways, as the last line shows.
        if (c.url.starts_with("http")) {
            EXPECT_EQ(IMissionWebview::IsSurveyAddress(c.url), c.opens) << c.url;
        }
    }
    EXPECT_FALSE(IMissionWebview::IsSurveyAddress("file://" + packaged)) << "a survey is a web page";
}

TEST_F(TaskPagesTest, ASurveyAddressThatIsNoWebPageOfHttpsOrThisDeviceOpensNothing)
{
    std::vector<std::string> opened;
    auto open = session->OnOpenSurveyInWebview.Connect([&](std::string url) { opened.push_back(url); });
    for (const char* survey : {"file:///etc/hosts", "http://s.example/f"})
        host->LoadWebview(survey, "Mission5Task2", "", "S1_5_2", 0);
    driver.Step();
    // The streamed front() is reached only when the expectation fails, that is when the list has
    // an entry.
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Error, "E38010002"));
}

TEST_F(TaskPagesTest, AHostileOrBrokenPackageOpensNothingLeavesNoFolderAndItsPopupLeadsBack)
{
    const std::string good = devserver::ContentArchive::Build(
        {{"index.html", Page(R"("Kivra.Mission2Task3")")}}, "", devserver::ContentArchive::Encryption::None);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each package fails at a different point: an entry that climbs out of the folder beside a
    // valid index, an archive cut in half and so without the directory at its end, an archive
    // without index.html, and bytes that are no archive at all.
    const Case cases[] = {
        {"climbs", devserver::ContentArchive::Build({{"index.html", "<p>x</p>"}, {"../evil.html", "x"}}, "",
                                                    devserver::ContentArchive::Encryption::None)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"noindex", devserver::ContentArchive::Build({{"page.html", "x"}}, "",
                                                     devserver::ContentArchive::Encryption::None)},
        // A survey's web page where a package was expected.
        {"notzip", "<html>not an archive</html>"},
    };
    engine::testing::UiDriver ui{driver};
    for (const auto& c : cases) {
        host->LoadTaskWebviewByTag(ServeBytes(c.name, c.bytes), "S1_2_3", std::nullopt);
        ASSERT_TRUE(Pump([&] { return popup->IsShown(); })) << c.name;
        EXPECT_FALSE(overlay->IsPlaying()) << c.name;
        EXPECT_FALSE(View()) << c.name;
        EXPECT_FALSE(host->missionWebviewController.Get()) << c.name;
        // A folder left behind would count as the cache, and the next opening would load the
        // broken page from it without a download.
        EXPECT_FALSE(std::filesystem::exists(Folder(c.name))) << c.name;
        // Nothing to retry: the popup says so and only leads back.
        EXPECT_EQ(popup->_message->text(), WebviewController::kCannotOpenMessage) << c.name;
        EXPECT_FALSE(popup->_retryButton->gameObject()->activeSelf()) << c.name;
        ASSERT_TRUE(ui.Tap("TaskPageFailurePopup/Popup/Close")) << c.name;
        driver.Step();
        EXPECT_FALSE(popup->IsShown()) << c.name;
        // A closed popup must also stop catching input, or it would swallow taps meant for what
        // lies under it.
        EXPECT_FALSE(popup->_group->blocksRaycasts()) << c.name;
    }
    // From Web/climbs, "../evil.html" would land in the Web folder; that place and the one above
    // it are both checked.
    EXPECT_FALSE(std::filesystem::exists(device.folder() / "evil.html"));
    EXPECT_FALSE(std::filesystem::exists(Folder("evil.html")));
}

// A task that names nothing to open, or a tag that names no page, is said on the popup and logged;
// Close leads back.
TEST_F(TaskPagesTest, ATaskWithNoPageAddressSaysItCannotBeOpened)
{
    engine::testing::UiDriver ui{driver};
    // Has an id, a name and a tag but no URL, so it is the address that is missing and not the
    // page type.
    auto task = std::make_shared<TaskItemModel>();
    task->TaskId = 31;
    task->TaskName = "Plan the visit";
    task->Tag = "S1_2_3";
    // Paired by index with the reasons below. The first goes through the task opening and is
    // turned down for its missing address; the second asks the host directly with a served
    // package, but its tag has a single field.
    const std::function<void()> opens[] = {
        [&] { EXPECT_EQ(TaskOpening::Open(task, host, {}), TaskOpening::Road::Nothing); },
        [&] {
            host->LoadTaskWebviewByTag(Serve("task3", {{"index.html", Page(R"("Kivra.Mission2Task3")")}}),
                                       "S1", {});
        },
    };
    const char* reasons[] = {"The task 31 \"Plan the visit\" has no page address", "E38020002"};
    for (size_t i = 0; i < std::size(opens); ++i) {
        SCOPED_TRACE(reasons[i]);
        // Otherwise an entry from the previous round could answer for this one.
        driver.log().Clear();
        opens[i]();
        ASSERT_TRUE(Pump([&] { return popup->IsShown(); }));
        EXPECT_EQ(popup->_message->text(), WebviewController::kCannotOpenMessage);
        EXPECT_FALSE(popup->OffersRetry());
        EXPECT_TRUE(driver.log().Contains(engine::LogType::Error, reasons[i]));
        EXPECT_FALSE(overlay->IsPlaying());
        EXPECT_FALSE(View());
        ASSERT_TRUE(ui.Tap("TaskPageFailurePopup/Popup/Close"));
        driver.Step();
        EXPECT_FALSE(popup->IsShown());
    }
}

TEST_F(TaskPagesTest, AFailedDownloadOffersItsRetryBesideTheWayBack)
{
    const std::string url = Serve("retried", {{"index.html", Page(R"("Kivra.Mission2Task3")")}});
    const std::string path = "/test-pages/retried.zip";
    // Only the first two requests get the 503: the first load uses up one, the second load the
    // other, and the retry is the third request, which goes through.
    server.InjectFault("GET", path, devserver::Fault{.status = 503, .times = 2});
    engine::testing::UiDriver ui{driver};

    // Closed: back where the page was asked for, nothing pending.
    host->LoadTaskWebviewByTag(url, "S1_2_3", std::nullopt);
    ASSERT_TRUE(Pump([&] { return popup->IsShown(); }));
    EXPECT_EQ(popup->_message->text(), WebviewController::kDownloadFailedMessage);
    EXPECT_TRUE(popup->_retryButton->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->IsPlaying());
    ASSERT_TRUE(ui.Tap("TaskPageFailurePopup/Popup/Close"));
    driver.Step();
    EXPECT_FALSE(popup->IsShown());
    // Closing also forgets the retry, so the popup does not hold on to an abandoned page.
    EXPECT_FALSE(popup->OffersRetry());
    EXPECT_FALSE(host->missionWebviewController.Get());
    EXPECT_FALSE(View());

    // Retried once the server is back: the page opens.
    host->LoadTaskWebviewByTag(url, "S1_2_3", std::nullopt);
    ASSERT_TRUE(Pump([&] { return popup->IsShown(); }));
    ASSERT_TRUE(ui.Tap("TaskPageFailurePopup/Popup/Retry"));
    // Retry repeats the load with the address and tag asked for before; the test does not pass
    // them again.
    ASSERT_TRUE(Settled(2));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(server.Requests("GET", path).size(), 3u);
}

TEST_F(TaskPagesTest, ATaskThreePageIsActivatedAndPostsEachDoneAsItCame)
{
    // The call handed in names another function; the page is still started with its own function
    // and without an argument.
    host->LoadTaskWebviewByTag(Serve("task3", {{"index.html", Page(R"("Kivra.Mission2Task3")")}}), "S1_2_3",
                               "window.Kivra.Other({})");
    ASSERT_TRUE(Settled(2));
    EXPECT_EQ(Scripts(), (std::vector<std::string>{"window.Kivra.Mission2Task3() -> 0",
                                                   "window.I18n.setLang('en-US') -> 0"}));
    // The fallback values are the opposite of what is expected, so a setting that was not made
    // fails too.
    EXPECT_TRUE(View()->SwipeNavigation().value_or(false));
    EXPECT_FALSE(View()->OverscrollBounce().value_or(true));

    Send("mission2-task3-done", R"({"answer":1})");
    Send("mission2-task3-done", R"({"answer":2})");
    Send("mission2-task3-done");                    // no data: nothing posted
    Send("mission2-task3-done", "[1,2]");           // not an object: dropped
    Send("mission1-task3-done", R"({"answer":3})"); // another mission's path: nothing
    // Two posts end the wait, and the exact count comes after a further step, in which a wrongly
    // posted third message could still show up.
    ASSERT_TRUE(Pump([&] { return Sent("POST", MissionDataPost()).size() >= 2; }));
    driver.Step();
    const auto posts = Sent("POST", MissionDataPost());
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].target, MissionDataPost() + "?taskId=14");
    // Two requests on their way at once: the server may take either first.
    std::vector<std::string> bodies{posts[0].body, posts[1].body};
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{R"({"answer":1})", R"({"answer":2})"}));
    EXPECT_EQ(posts[0].Header("Authorization"), "Bearer " + token);
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
    ASSERT_TRUE(View()) << "the page stays open after done";

    // A page that navigated elsewhere speaks for nobody.
    View()->LoadHTMLString("<p>elsewhere</p>", "https://elsewhere.example/");
    // The view has to have left the package before the message is sent; until then the message
    // would still come from the task page and close it.
    ASSERT_TRUE(Pump([&] { return View()->Url() == "https://elsewhere.example/"; }));
    Send("task-close");
    EXPECT_TRUE(View());
    EXPECT_EQ(closes, 0);
}

TEST_F(TaskPagesTest, TheBackActionClosesThePageWhileItsViewStillExists)
{
    host->LoadTaskWebviewByTag(Serve("task3", {{"index.html", Page(R"("Kivra.Mission2Task3")")}}), "S1_2_3",
                               std::nullopt);
    ASSERT_TRUE(Settled(2));
    // True tells the caller that the page took the back action itself.
    EXPECT_TRUE(View()->RequestClose());
    EXPECT_EQ(closes, 1);
    // Listeners are told first and the view goes afterwards, so they may still use it while
    // handling the event.
    EXPECT_TRUE(viewAtClose);
    EXPECT_FALSE(View());
    EXPECT_FALSE(host->missionWebviewController.Get());
}

TEST_F(TaskPagesTest, AMeetingPlannerStartsWithProfileAndMissionDataEditsAndClosesAfterTheNotes)
{
    // Ordered JSON keeps the members as written, which matters because the start call is compared
    // below as exact text.
    backend->missions().SetProfile(user, nlohmann::ordered_json::parse(R"({"name":"Ann Lee","role":"Rep"})"));
    backend->missions().SetMissionData(user, kTaskId, nlohmann::ordered_json::parse(R"({"invitee":"Bob"})"));
    // The backend adds this id to the stored data itself, so it is read back and put into the
    // expected text.
    const std::string missionId =
        backend->missions().MissionData(user, kTaskId)["mission_id"].get<std::string>();
    host->LoadTaskWebviewByTag(Serve("meeting", {{"index.html", Page(R"("Kivra.Mission2Task4")")}}), "S1_2_4",
                               std::nullopt);
    ASSERT_TRUE(Settled(2));
    // The profile and the mission data are two backend answers that reach the page as one
    // argument, ahead of the language call.
    EXPECT_EQ(Scripts(), (std::vector<std::string>{
                             R"(window.Kivra.Mission2Task4({"userProfile":{"name":"Ann Lee","role":"Rep"},)"
                             R"("missionData":{"invitee":"Bob","mission_id":")" +
                                 missionId + R"("}}) -> 0)",
                             "window.I18n.setLang('en-US') -> 0"}));

    // The first edit carries both members and only its mission data is stored; the second has just
    // a profile and goes to the profile address; the empty one sends nothing.
    Send("mission2-task4-edit", R"({"userProfile":{"name":"A"},"missionData":{"invitee":"Cy"}})");
    Send("mission2-task4-edit", R"({"userProfile":{"name":"Ann"}})");
    Send("mission2-task4-edit", "");
    // The two requests travel on their own connections: wait for both before counting.
    ASSERT_TRUE(Pump([&] {
        return Sent("PUT", "/v4/UserProfile/" + user + "/UserProfile").size() == 1 &&
               !Sent("PUT", "/v3/User/" + user + "/MissionData").empty();
    }));
    const auto puts = Sent("PUT", "/v3/User/" + user + "/MissionData");
    ASSERT_EQ(puts.size(), 1u) << "\"missionData\" wins";
    // The task id is the session's current one, and the mission id is sent as 0.
    EXPECT_EQ(puts[0].target, "/v3/User/" + user + "/MissionData?taskId=14&missionId=0");
    EXPECT_EQ(puts[0].body, R"({"invitee":"Cy"})");

    // Done posts, refreshes the notes and closes; a failed refresh closes as well.
    server.InjectFault("GET", "/v3/User/" + user + "/Notes", devserver::Fault{.status = 500});
    Send("mission2-task4-done", R"({"invitee":"Cy"})");
    ASSERT_TRUE(Pump([&] { return closes == 1; }));
    EXPECT_EQ(Sent("POST", MissionDataPost()).size(), 1u);
    EXPECT_EQ(Sent("GET", "/v3/User/" + user + "/Notes").size(), 1u);
    EXPECT_FALSE(View());
}

TEST_F(TaskPagesTest, TheComposerSharesKeepsStoresAndPostsTheKeptMessages)
{
    platform::ShareSheet sheet;
    host->LoadTaskWebviewByTag(Serve("composer", {{"index.html", Page(R"("Kivra.Mission5Task1")")}}),
                               "S1_5_1", std::nullopt);
    ASSERT_TRUE(Settled(2));
    // Cuts the JSON argument out of the recorded call. The text before it has 27 characters and
    // the ending ") -> 0" has 6, together the 33 taken off the length; a result code of more than
    // one digit would break the cut.
    const auto sender = json::parse(
        Scripts()[0].substr(std::string("window.Kivra.Mission5Task1(").size(), Scripts()[0].size() - 33));
    EXPECT_EQ(sender["senderName"], "Ann Lee");
    // The profile of the fixture has no email, which is passed as null and not as an empty string.
    EXPECT_TRUE(sender["senderEmail"].is_null());
    // A GUID in text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(sender["surveyguid"].get<std::string>().size(), 36u);

    Send("mission5-task1-send-message",
         R"({"smsMessage":"Hi\u0007 there","name":"Bob","surveyUrl":"https://s.example/1"})");
    // Moving on twice does not share again, but the message is kept twice, as the posted list
    // shows.
    Send("mission5-task1-next");
    Send("mission5-task1-next");
    ASSERT_EQ(sheet.shared().size(), 1u);
    EXPECT_EQ(sheet.shared()[0].text, "Hi there") << "control characters are not shared";

    Send("mission5-task1-done", R"({"invited":"2"})");
    ASSERT_TRUE(Pump([&] { return closes == 1; }));
    const auto store = Sent("POST", MissionDataPost());
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0].Header("Content-Type"), "application/json; charset=utf-8");
    // The survey address from the message travels as a header of the stored data and is left out
    // of the message list.
    EXPECT_EQ(store[0].Header("surveyUrl"), "https://s.example/1");
    const auto messages = Sent("POST", "/v3/User/" + user + "/Message");
    ASSERT_EQ(messages.size(), 1u);
    // The posted copies keep the control character that was taken out of the shared text.
    EXPECT_EQ(messages[0].body,
              R"([{"Message":"Hi\u0007 there","Name":"Bob"},{"Message":"Hi\u0007 there","Name":"Bob"}])");
    EXPECT_EQ(messages[0].Header("Content-Type"), "application/json");
}

TEST_F(TaskPagesTest, TheSurveyTaskOpensThePersonalisedSurveyAndRecordsTheSubmission)
{
    std::vector<std::string> opened;
    auto open = session->OnOpenSurveyInWebview.Connect([&](std::string url) { opened.push_back(url); });
    // Both placeholders are filled in before the address is handed on, and the name is encoded for
    // a query: "Ann Lee" becomes "Ann%20Lee".
    host->LoadWebview("https://s.example/f?g=%{surveyguid}&n=%{name}", "Mission5Task2", "", "S1_5_2", 0);
    EXPECT_FALSE(overlay->IsPlaying());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://s.example/f?g=")) << opened[0];
    EXPECT_TRUE(opened[0].ends_with("&n=Ann%20Lee")) << opened[0];
    EXPECT_TRUE(server.Requests().empty()) << "no package for the survey task";

    bool browserClosed = false;
    // Raises the event for a submitted survey; the callback is how the session's listener lets the
    // browser close, so the test waits for it before it looks at the request.
    session->OnSubmitedSurveyInWebView.Raise("https://s.example/f?g=1", [&] { browserClosed = true; });
    ASSERT_TRUE(Pump([&] { return browserClosed; }));
    const auto posts = Sent("POST", MissionDataPost());
    ASSERT_EQ(posts.size(), 1u);
    // The submission has no answers of its own to store: the body is an empty object and the
    // submitted address goes into the header.
    EXPECT_EQ(posts[0].body, "{}");
    EXPECT_EQ(posts[0].Header("surveyUrl"), "https://s.example/f?g=1");
}

TEST_F(TaskPagesTest, SurveyResultPagesGetTheAnswerAsItCameLanguageFirst)
{
    // The uneven spacing is deliberate input: the page must get this very text, so parsing and
    // writing it again would show in the comparison.
    const std::string answer = R"({"results": [ {"q":1} ],"n":1})";
    backend->missions().SetSurveys(user, kTaskId, answer);
    // Declares the functions of all three result pages, so one package serves every part of the
    // test.
    const std::string page = Page(R"("Kivra.Mission5Task3", "Kivra.Mission5Task4", "Kivra.Mission5Task5")");
    host->LoadTaskWebviewByTag(Serve("results", {{"index.html", page}}), "ZXU_5_3", std::nullopt);
    ASSERT_TRUE(Settled(2));
    EXPECT_EQ(Scripts(), (std::vector<std::string>{"window.I18n.setLang('en-US') -> 0",
                                                   "window.Kivra.Mission5Task3(" + answer + ") -> 0"}));
    // The ZXU page asks v4 for its survey, while the QMH pages below ask v3.
    EXPECT_EQ(Sent("GET", "/v4/User/" + user + "/Surveys/14").size(), 1u);
    host->missionWebviewController->CloseWebview();

    // A survey answer that is not JSON makes no call.
    backend->missions().SetSurveys(user, kTaskId, "alert(1)");
    server.ClearRequests();
    host->LoadTaskWebviewByTag(Serve("results", {{"index.html", page}}), "QMH_5_4", std::nullopt);
    ASSERT_TRUE(Pump([&] { return Sent("GET", "/v3/User/" + user + "/Surveys/14").size() == 1; }));
    // No call is expected, so there is nothing to wait for; these frames give a wrong one time to
    // appear.
    for (int i = 0; i < 10; ++i)
        driver.Step();
    // Scripts() is empty without a view as well, so the page must be open for the next line to
    // mean anything.
    ASSERT_TRUE(View());
    EXPECT_EQ(Scripts(), std::vector<std::string>{});
    host->missionWebviewController->CloseWebview();

    // A failed survey answer: the plain mission-5 page activates with profile and mission data.
    server.InjectFault("GET", "/v3/User/" + user + "/Surveys/14", devserver::Fault{.status = 500});
    host->LoadTaskWebviewByTag(Serve("results", {{"index.html", page}}), "QMH_5_4", std::nullopt);
    ASSERT_TRUE(Settled(2));
    ASSERT_EQ(Scripts().size(), 2u);
    // Only the beginning is compared, enough to show that the argument starts with the profile and
    // is not a survey answer.
    EXPECT_TRUE(Scripts()[0].starts_with(R"(window.Kivra.Mission5Task4({"userProfile":)")) << Scripts()[0];
    EXPECT_EQ(Scripts()[1], "window.I18n.setLang('en-US') -> 0");
    host->missionWebviewController->CloseWebview();

    // The mission-data page: activation first, the data re-written; done without data stores "{}".
    backend->missions().SetMissionData(user, kTaskId,
                                       nlohmann::ordered_json::parse(R"({"b": "2", "a": "1"})"));
    host->LoadTaskWebviewByTag(Serve("results", {{"index.html", page}}), "S1_5_5", std::nullopt);
    ASSERT_TRUE(Settled(2));
    ASSERT_EQ(Scripts().size(), 2u);
    EXPECT_TRUE(Scripts()[0].starts_with(R"(window.Kivra.Mission5Task5({"b":"2","a":"1","mission_id":)"))
        << Scripts()[0];
    Send("mission5-task5-done");
    // The three pages closed above count as well, so the close after this message is the fourth.
    ASSERT_TRUE(Pump([&] { return closes == 4; }));
    EXPECT_EQ(Sent("POST", MissionDataPost()).back().body, "{}");
}
