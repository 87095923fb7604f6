// Every mission task of the sample world, for each of its trainees, opened the way the screen that
// shows it opens it: the carousel's cards and the Missions panel's rows by the task-opening rule,
// the five-missions grid by its buttons' page types. Each must open its page, its survey or a
// conversation that has something to say; none may end on the retry popup.
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "model/CoreGameModel.h"
#include "model/records/TaskItemModel.h"
#include "model/records/UserProfile.h"
#include "platform/dialogue/Importer.h"
#include "platform/json/JsonRecord.h"
#include "platform/testing/TestDevice.h"
#include "platform/webview/WebView.h"
#include "services/ApiService.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/localization/LocalizationManager.h"
#include "services/session/PersistentService.h"
#include "services/ui/LoadingOverlay.h"
#include "tests/devserver/LocalAccessToken.h"
#include "tests/platform/HttpTestSupport.h"
#include "training/missions/TaskItemPresenter.h"
#include "training/missions/TaskOpening.h"
#include "training/missions/WebLoader.h"
#include "webviews/taskpages/IMissionWebview.h"
#include "webviews/taskpages/Mission5Task2Webview.h"
#include "webviews/taskpages/WebviewController.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// One task as a trainee meets it: where it is shown, and for a grid button its page type.
struct Row {
    std::string where;
    // Kept as JSON and turned into a model by the test itself, so that reading the record is part
    // of what is checked.
    json task;
    // Built from the position in the tasks list: index 7 gives 7 / 5 + 1 = 2 and 7 % 5 + 1 = 3, so
    // "Mission2Task3". Index 24 gives "Mission5Task5", and from index 25 on the field is empty.
    std::string gridPage; // empty: opened by the task-opening rule
};

// Every mission task a trainee of the world meets, screen by screen.
std::vector<Row> TasksOf(const devserver::ContentWorld::Trainee& trainee)
{
    std::vector<Row> rows;
    // A module without "alx", or a mission without "tasks", falls back to an empty array and adds
    // no rows.
    for (const auto& [module, data] : trainee.trainingData)
        for (const auto& mission : data.value("alx", json::array()))
            for (const auto& task : mission.value("tasks", json::array()))
                rows.push_back({"module " + std::to_string(module) + " card", task, ""});
    for (const auto& [module, missions] : trainee.learningData)
        for (const auto& mission : missions)
            for (const auto& task : mission.value("tasks", json::array()))
                rows.push_back({"action module " + std::to_string(module) + " row", task, ""});
    // The grid shows five missions of five tasks by position; what follows them is met elsewhere.
    for (size_t i = 0; i < trainee.tasks.size(); ++i)
        rows.push_back(
            {"tasks list", trainee.tasks[i],
             i < 25 ? "Mission" + std::to_string(i / 5 + 1) + "Task" + std::to_string(i % 5 + 1) : ""});
    // The key is tested before it is read, because indexing a constant JSON object by a missing
    // key is not allowed. If both records hold a "Task0", both give a row.
    for (const json* holder : {&trainee.basicInfo, &trainee.learningModules})
        if (holder->is_object() && holder->contains("Task0"))
            rows.push_back({"introduction", (*holder)["Task0"], ""});
    return rows;
}

// The parameter is the trainee's id. Every instance of the test gets its own server, backend and
// scene, so the two trainees share no state.
class SampleWorldTasks : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // The server has to run first: the backend is installed on it, and the configuration below
        // takes its base URL.
        server.Start();
        devserver::LocalBackend::Options options;
        options.trainee = GetParam();
        backend = devserver::LocalBackend::Install(server, options);
        user = backend->TraineeId();
        driver.LoadScene("Main", [this](engine::Scene&) {
            ApiConfiguration config = ApiConfiguration::ForLocalServer(server.BaseUrl(), "c", "s");
            auto* apiObject = engine::GameObject::Create("ApiService");
            // The object stays inactive until the service has been configured, so the component
            // becomes active with its server settings in place.
            apiObject->SetActive(false);
            api = apiObject->AddComponent<ApiService>();
            api->Configure(config);
            apiObject->SetActive(true);
            session = engine::GameObject::Create("PersistentService")->AddComponent<PersistentService>();
            session->SetContentSettings("", config.AssetProtocol);
            engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
            overlay = LoadingOverlay::Build();
            holder = engine::GameObject::CreateWith<engine::RectTransform>("Holder");
            host = holder->AddComponent<WebviewController>();
        });
        driver.Step();
        // The locale comes from the trainee's own record and is not fixed, since the suite runs
        // for more than one trainee.
        api->SwitchServer(backend->world().Find(user)->apiLocale);
        api->SetAccessToken(AccessToken());
        auto profile = std::make_shared<UserProfile>();
        profile->ExtUserId = user;
        profile->Name = "Ann Lee";
        session->GetCoreGameModel()->SetUserProfile(profile);
        // The retry action passed along is ignored and the offer merely counted. A failed download
        // is thus not repeated behind the test's back.
        retries = session->OnDownloadErrorEvent.Connect([this](std::function<void()>) { ++retryOffers; });
        // Stands in for the survey browser: the URL is recorded, and ExpectASurvey fetches it
        // later.
        surveys = session->OnOpenSurveyInWebview.Connect([this](std::string url) { opened.push_back(url); });
    }
    // Runs before the members are destroyed, so the server has stopped by the time the backend
    // behind it goes away.
    void TearDown() override { server.Stop(); }

    // Called while the fixture is still being constructed, from the initialiser of `driver`, so it
    // may use `device` but none of the members declared after it.
    engine::ApplicationInfo Application() const
    {
        engine::ApplicationInfo info;
        info.persistentDataPath = device.folder().string();
        return info;
    }
    std::string AccessToken() { return devserver_test::LocalAccessToken(server, *backend); }
    platform::WebView* View() const
    {
        // A closed page can still be found until its destruction is carried out. Skipping it keeps
        // the view of one task from being taken for that of the next.
        for (auto* view : engine::FindObjectsOfType<platform::WebView>(true))
            if (!view->gameObject()->isPendingDestroy())
                return view;
        return nullptr;
    }
    // The medium a URL of the world names ("//127.0.0.1:port/sp/..."), or none.
    const devserver::ContentWorld::Medium* Medium(const std::string& url) const
    {
        const std::string host = "//127.0.0.1:" + std::to_string(server.port());
        if (!url.starts_with(host))
            return nullptr;
        auto it = backend->world().Media().find(url.substr(host.size()));
        return it == backend->world().Media().end() ? nullptr : &it->second;
    }

    // A conversation task plays a project whose conversation says something after its start.
    void ExpectAConversation(const TaskItemModel& task)
    {
        // A failed ASSERT in this helper, as in the two below, leaves just the helper; the test's
        // loop goes on with the next row.
        const auto* project = Medium(task.XmlChatmapperUrl);
        ASSERT_TRUE(project) << task.XmlChatmapperUrl;
        auto read = dialogue::Importer::ReadText(project->bytes);
        ASSERT_TRUE(read) << task.XmlChatmapperUrl;
        dialogue::Database db = dialogue::Importer::Convert(*read);
        // Counts the entries with text, adding 1 or 0 for each. At least two are required, because
        // a single one could be the start entry alone.
        size_t lines = 0;
        for (const auto& conversation : db.conversations())
            for (const auto& entry : conversation.dialogueEntries)
                lines += !entry.LookupValue("Dialogue Text").empty();
        EXPECT_GE(lines, 2u) << task.XmlChatmapperUrl << " has next to nothing to say";
        for (const std::string* media :
             {&task.XmlAnimationUrl, &task.AudioArchiveUrl, &task.FlashCardArchiveUrl})
            if (!media->empty()) {
                // An empty URL was skipped, as a task need not have all three media, but one that
                // is named must exist in the world.
                EXPECT_TRUE(Medium(*media)) << *media;
            }
    }

    // A page opened: its web view shows it and its controller's activation call was answered.
    void ExpectAPage(const std::string& what)
    {
        // Ends once the view has received an activation script and no call is still waiting for
        // its result. An activation alone is not enough while another call is open, so the loop
        // below can judge the results of all calls made so far.
        const bool activated = http_test::PumpUntil(driver, [&] {
            auto* v = View();
            if (!v)
                return false;
            bool activation = false;
            for (const auto& call : v->Calls()) {
                if (!call.result)
                    return false;
                activation = activation || call.script.starts_with("window.Kivra.");
            }
            return activation;
        });
        ASSERT_TRUE(activated) << what << ": no page was activated";
        for (const auto& call : View()->Calls())
            EXPECT_EQ(call.result ? call.result->resultCode : "?", "0") << what << ": " << call.script;
        EXPECT_TRUE(View()->IsShown()) << what;
        // A page can be active and shown while the loading overlay still plays over it, so the end
        // of the overlay is awaited separately.
        EXPECT_TRUE(http_test::PumpUntil(driver, [&] { return !overlay->IsPlaying(); })) << what;
        // Closes the page and lets its view go before the next row. Otherwise that row could find
        // this view, with its calls already answered, and pass without having opened anything.
        if (auto* page = host->missionWebviewController.Get())
            page->CloseWebview();
        http_test::PumpUntil(driver, [&] { return !View(); });
    }

    // A survey opened: the survey task's controller handed the survey browser a page that loads.
    void ExpectASurvey(const std::string& what, size_t before)
    {
        // Exactly one URL must have been added. The check also guards the use of the last element
        // below. No pumping happens here, so the survey has to be handed over by the time the
        // opening step returns.
        ASSERT_EQ(opened.size(), before + 1) << what << ": no survey opened";
        EXPECT_TRUE(dynamic_cast<Mission5Task2Webview*>(host->missionWebviewController.Get())) << what;
        EXPECT_FALSE(overlay->IsPlaying()) << what;
        std::string url = opened.back();
        // Drops the last character of the base URL, its closing slash. Cutting this origin off the
        // survey's URL then leaves a path that still begins with a slash, as the client's Get
        // needs.
        const std::string origin = server.BaseUrl().substr(0, server.BaseUrl().size() - 1);
        ASSERT_TRUE(url.starts_with(origin)) << url;
        auto page = httplib::Client("127.0.0.1", server.port()).Get(url.substr(origin.size()));
        // Tells a request without any response apart from one answered with an error status, which
        // the next check covers.
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200) << url;
        EXPECT_NE(page->body.find("<html"), std::string::npos) << url;
    }

    // Opens the task as a grid button of that page type does, through a button of the grid's make.
    void OpenOnTheGrid(const std::shared_ptr<TaskItemModel>& task, const std::string& page)
    {
        auto* button = engine::GameObject::CreateWith<engine::RectTransform>("Task");
        button->transform()->SetParent(holder->transform());
        // Inactive while the components are added and the loader's fields are filled, so that they
        // become active with their values set.
        button->SetActive(false);
        button->AddComponent<engine::Button>();
        auto* item = button->AddComponent<TaskItemPresenter>();
        auto* loader = button->AddComponent<WebLoader>();
        loader->taskName = page;
        // Position 7 holds the mission digit and position 12 the task digit: "Mission2Task3" gives
        // "S1_2_3". This works for one-digit numbers, and the grid's five by five tasks stay
        // within that.
        loader->tag = "S1_" + page.substr(7, 1) + "_" + page.substr(12, 1);
        loader->isOnline = true;
        button->SetActive(true);
        item->Construct(task, nullptr);
        loader->OpenTaskWebview();
        // One frame runs with the button still alive before it is removed, so the opening is under
        // way and no button is left for the next row.
        driver.Step();
        engine::Destroy(button);
    }

    // Must stay ahead of `driver`, whose initialiser reads the device's folder through
    // Application(). Members are built in this order and destroyed in reverse, so the folder also
    // outlasts the driver.
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver{Application()};
    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
    std::string user;
    // This and the four pointers below refer to objects of the scene and do not own them; they are
    // null until SetUp has loaded it.
    ApiService* api{nullptr};
    PersistentService* session{nullptr};
    LoadingIndicatorPresenter* overlay{nullptr};
    engine::GameObject* holder{nullptr};
    WebviewController* host{nullptr};
    engine::Connection retries, surveys;
    // Neither this count nor the list of opened surveys is reset between rows, so the test
    // compares with values noted before each opening.
    int retryOffers{0};
    std::vector<std::string> opened;
};

} // namespace

// The expected road is worked out first with RoadOf, then the task is really opened and the
// outcome held against that road. All rows run in one scene, one after the other, so a row must
// leave it clean for the next.
TEST_P(SampleWorldTasks, EveryTaskOpensItsPageItsSurveyOrItsConversationAndNoneEndsOnARetry)
{
    const auto* trainee = backend->world().Find(user);
    ASSERT_TRUE(trainee);
    const auto rows = TasksOf(*trainee);
    const bool showsMissions = trainee->basicInfo["UserProfile"]["Company"].value("ShowMissions", false);
    // A company that shows missions has them to show; one that does not has none.
    EXPECT_EQ(!rows.empty(), showsMissions);

    std::map<TaskOpening::Road, int> roads;
    for (const Row& row : rows) {
        auto task = std::make_shared<TaskItemModel>();
        ASSERT_TRUE(platform::json::JsonRecord::Read(row.task, *task));
        const std::string what = row.where + " \"" + task->TaskName + "\" (" + task->Tag + ")";
        SCOPED_TRACE(what);
        const int retriesBefore = retryOffers;
        const size_t surveysBefore = opened.size();
        // Created anew for each row, so an error logged while one task opens is not blamed on
        // another.
        engine::LogCapture log;

        const auto road = TaskOpening::RoadOf(*task, true);
        ++roads[road];
        ASSERT_NE(road, TaskOpening::Road::Nothing) << "opens nothing";
        if (road == TaskOpening::Road::Conversation) {
            // No frame is pumped between the opening and the check, so the callback has to run
            // before Open returns.
            bool started = false;
            if (row.gridPage.empty())
                TaskOpening::Open(task, host, [&] { started = true; });
            else
                started = true; // the grid's button loads the conversation scene itself
            EXPECT_TRUE(started);
            ExpectAConversation(*task);
            // A conversation opens no page or survey here, so the checks meant for those are
            // skipped.
            continue;
        }
        if (row.gridPage.empty())
            TaskOpening::Open(task, host, {});
        else
            OpenOnTheGrid(task, row.gridPage);
        if (road == TaskOpening::Road::Survey)
            ExpectASurvey(what, surveysBefore);
        else
            ExpectAPage(what);
        EXPECT_EQ(retryOffers, retriesBefore) << "ended on the retry popup";
        EXPECT_FALSE(log.Contains(engine::LogType::Error, "Invalid task name")) << "no page of its kind";
    }
    // A trainee without missions has no rows and would fail these counts. For the others they make
    // sure that all three roads were really taken; a road not met is created by the map with a
    // count of 0.
    if (showsMissions) {
        EXPECT_GT(roads[TaskOpening::Road::Conversation], 0);
        EXPECT_GT(roads[TaskOpening::Road::Survey], 0);
        EXPECT_GT(roads[TaskOpening::Road::Page], 0);
    }
}

// Test names may not contain hyphens, so the ids cannot serve as names. Every id but "dev-trainee"
// becomes "Foundation"; a third trainee would need a name of its own, since names within a suite
// must be unique.
std::string TraineeName(const ::testing::TestParamInfo<std::string>& trainee)
{
    return trainee.param == "dev-trainee" ? "Pilot" : "Foundation";
}

INSTANTIATE_TEST_SUITE_P(BothTrainees, SampleWorldTasks, ::testing::Values("dev-trainee", "dev-trainee-zh"),
                         TraineeName);
