// The mission conversation's scene as the app builds it, over a signed-in session on the local
// backend whose current task carries a conversation project written for the test, driven frame by
// frame and played as a trainee would.
#pragma once

#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "foundation/TextureHelper.h"
#include "model/CoreGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/TaskItemModel.h"
#include "model/records/UserProfile.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "platform/intents/ShareSheet.h"
#include "platform/testing/TestDevice.h"
#include "platform/webview/Uri.h"
#include "platform/webview/WebView.h"
#include "roleplay/CustomTextFieldDialogue.h"
#include "roleplay/ExpoAnimationController.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayConversationControllerV4.h"
#include "roleplay/RoleplayEntryPresenterV4.h"
#include "roleplay/RoleplayV4Scene.h"
#include "roleplay/character/CharacterTemplate.h"
#include "roleplay/mission/IRoleplayMission.h"
#include "services/ApiService.h"
#include "services/session/PersistentService.h"
#include "tests/platform/HttpTestSupport.h"
#include "tests/platform/dialogue/ProjectXml.h"

#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mission_test {

// Every entry handed to Project must name one of these two ids as its actor, since Project
// declares no others. Only id 1 is declared as the player.
inline constexpr int kPlayer = 1;
inline constexpr int kCoach = 2;
// Keys the seeded mission data on the backend and is also the TaskId of the opened task, so the
// two have to stay the same number.
inline constexpr long long kTaskId = 7;

// An entry with every custom field declared, as the projects carry them.
inline ProjectXml::Entry Entry(int id, const std::string& title, int actor, std::vector<int> links,
                               const std::string& text = {})
{
    // Each link is widened to a pair of conversation and entry. The 1 is the conversation id that
    // Project declares, so links {2, 3} become {1,2} and {1,3}. Changing the id in one place
    // breaks every link made in the other.
    std::vector<std::pair<int, int>> to;
    for (int link : links)
        to.emplace_back(1, link);
    // An entry without text still gets a distinct line: Entry(3, "CR 1", kCoach, {4}) says "Text
    // of CR 1". An empty line therefore can't be asked for through this helper.
    auto e = ProjectXml::E(id, title, actor, std::move(to)).Say(text.empty() ? "Text of " + title : text);
    // The death state starts as "False" while the other fields start empty, so a test has to set
    // only the fields it is about.
    for (const char* field : roleplay::fields::kAll)
        e.With(field, std::string(field) == roleplay::fields::kDeathState ? "False" : "");
    // Entry 0 is the one marked as root, so a project built from these entries needs one with id
    // 0.
    if (id == 0)
        e.Root();
    return e;
}

inline std::string Project(std::vector<ProjectXml::Entry> entries)
{
    return ProjectXml{}
        .Actor(kPlayer, "Player", true)
        .Actor(kCoach, "Voxa", false, "Voxa")
        .Conversation(1, "Mission", std::move(entries))
        .Text();
}

// Constructing the world signs in and opens the task but shows nothing. Load or Start must follow
// before any step is played, because screen, controller and runtime stay null until then. The
// stepping methods report failure through their return value instead of asserting, so the calling
// test should check it.
class MissionWorld {
public:
    // The server starts first because its address goes into the service configuration and its port
    // is needed to fetch the access token. The tag and the project can be chosen here only because
    // both are consumed before the constructor returns.
    explicit MissionWorld(const std::string& project, std::string tag = "S1_1_1")
    {
        server.Start();
        backend = devserver::LocalBackend::Install(server, {});
        user = backend->TraineeId();
        // Profile and mission data are stored under the same user id that the session's profile
        // receives further down. That shared id ties the seeded data to the signed-in trainee.
        backend->missions().SetProfile(user,
                                       nlohmann::ordered_json::parse(R"({"name":"Ann Lee","role":"Rep"})"));
        backend->missions().SetMissionData(
            user, kTaskId, nlohmann::ordered_json::parse(R"({"invitee_name":"Bob\n","committed":"true"})"));

        const auto projectPath = device.folder() / "mission.xml";
        // The temporary stream closes at the end of this statement, so the whole project is on
        // disk before anything can open it.
        std::ofstream{projectPath} << project;
        task->TaskId = kTaskId;
        task->Tag = std::move(tag);
        task->TaskName = "Call a customer";
        task->SurveyUrl = "https://s.test/f?n=%{name}";
        task->XmlChatmapperUrl = "//media.test/conv.xml";
        // The asset's file path is pointed straight at the file just written, next to its media
        // address. The card archive below is set up the same way, with a folder in place of a
        // file.
        task->XmlChatmapper()->filePath = projectPath.string();
        // The card archive, unpacked: one generated picture.
        cards = device.folder() / "cards";
        // The folder has to exist before the picture is saved into it.
        std::filesystem::create_directories(cards);
        TextureHelper::Save(engine::Texture2D(4, 2), (cards / "card1.png").string());
        task->FlashCardArchiveUrl = "//media.test/cards.zip";
        task->FlashCardArchive()->filePath = cards.string();

        roleplay::CharacterTemplate::RegisterSampleCast(*engine::Resources::Current());
        if (!engine::SceneManager::HasScene("Main"))
            engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {});
        driver.LoadScene("Services", [this](engine::Scene&) {
            auto* apiObject = engine::GameObject::Create("ApiService");
            // The object stays inactive while the component is added and configured and is
            // activated only afterwards, so code that runs on activation finds the server
            // addresses set.
            apiObject->SetActive(false);
            api = apiObject->AddComponent<ApiService>();
            ApiConfiguration config;
            // Both language domains lead to the local server, so requests stay local whichever one
            // is selected.
            config.PRODUCTION_ServerEndpoint.EN_APIDomain = server.BaseUrl();
            config.PRODUCTION_ServerEndpoint.ZH_APIDomain = server.BaseUrl();
            api->Configure(config);
            apiObject->SetActive(true);
            // Load replaces this scene later. The two service objects are kept across that change,
            // which is what keeps the api and session pointers usable for the life of the world.
            engine::DontDestroyOnLoad(apiObject);
            auto* sessionObject = engine::GameObject::Create("PersistentService");
            session = sessionObject->AddComponent<PersistentService>();
            engine::DontDestroyOnLoad(sessionObject);
        });
        // Gives both services a frame to start before they are called below.
        driver.Step();
        api->SwitchServer("en");
        api->SetAccessToken(AccessToken());
        auto profile = std::make_shared<UserProfile>();
        profile->ExtUserId = user;
        session->GetCoreGameModel()->SetUserProfile(profile);
        session->GetMissionDataModel()->OpenTask(task);
        // Drops the requests made while signing in, such as the token exchange, so Requests
        // reports only what follows construction.
        server.ClearRequests();
    }
    ~MissionWorld() { server.Stop(); }

    // The scene as the app builds it, with the packaged date-picker page.
    void Load()
    {
        driver.LoadScene(RoleplayV4Scene::kSceneName, [](engine::Scene&) {
            RoleplayV4Scene::Build(RoleplayV4Scene::PackagedDatePickerPage());
        });
        screen = engine::FindObjectOfType<RoleplayEntryPresenterV4>(true);
        controller = engine::FindObjectOfType<RoleplayConversationControllerV4>(true);
        // Fetched after the scene is built, and again on each Load, so no pointer from an earlier
        // scene is kept.
        runtime = dialogue::Runtime::Instance();
        driver.Step();
    }
    bool Start()
    {
        Load();
        // False means that no subtitle appeared within the default ten seconds.
        return Pump([&] { return runtime->IsSubtitleActive(); });
    }

    // Frames (and answers of the local backend) until `done`.
    bool Pump(const std::function<bool()>& done, double seconds = 10)
    {
        return http_test::PumpUntil(driver, done, seconds);
    }
    void Frames(int n)
    {
        // The client is polled before each step, so an answer that has arrived is handed over
        // before the frame that may react to it.
        for (int i = 0; i < n; ++i) {
            platform::http::HttpClient::Current().Poll(1);
            driver.Step();
        }
    }

    roleplay::IRoleplayMission* Mission() const { return controller->MissionController(); }
    std::string Title() const
    {
        // Yields an empty title before Load, without a conversation state or without an entry,
        // which lets waiting conditions call it at any time.
        const auto* state = runtime ? runtime->CurrentState() : nullptr;
        const auto* entry = state ? state->subtitle.dialogueEntry : nullptr;
        return entry ? entry->Title() : std::string{};
    }
    // Until the line `title` waits for its continue.
    bool RunToLine(const std::string& title)
    {
        // The title alone would match as soon as the line begins; a tap on continue makes sense
        // only once the runtime waits for it.
        return Pump([&] { return Title() == title && runtime->IsWaitingForContinue(); }, 5);
    }
    // Taps the shown panel's continue button, as the trainee does.
    bool Continue()
    {
        auto* panel = screen->currentSubtitlePanel();
        engine::Button* button = panel ? panel->continueButton() : nullptr;
        // The customer's panel is continued through the animation controller's button, which
        // replaces the one the panel itself offers.
        if (panel == screen->_customerExpo.Get())
            button = screen->_expoAnimationController->_continueButton.Get();
        if (!button || !ui.Tap(button->gameObject()))
            return false;
        // Lets the tap take effect before the caller looks at the conversation again.
        Frames(2);
        return true;
    }
    bool ContinueFrom(const std::string& title) { return RunToLine(title) && Continue(); }

    // The button of the shown menu that leads to the entry `title`.
    dialogue::ResponseButton* Answer(const std::string& title)
    {
        // The result of the wait is ignored: after a timeout the missing menu, or the absent
        // button, gives null.
        Pump([&] { return runtime->IsResponseMenuActive(); }, 5);
        auto* menu = screen->currentResponseMenu();
        if (!menu)
            return nullptr;
        // Answers are identified by the title of the entry they lead to, not by the text on the
        // button. Should two buttons lead to entries of the same title, the first is returned.
        for (auto* button : menu->buttons())
            if (button->response.destinationEntry && button->response.destinationEntry->Title() == title)
                return button;
        return nullptr;
    }
    bool Tap(const std::string& answer)
    {
        auto* button = Answer(answer);
        Frames(1);
        if (!button || !ui.Tap(button->gameObject()))
            return false;
        Frames(2);
        return true;
    }

    CustomTextFieldDialogue* Field() const { return screen->_customTextFieldDialogue.Get(); }
    // Types into the text field once it is open and taps its next button.
    bool TypeAndNext(const std::string& text)
    {
        if (!Pump([&] { return Field()->IsAwaitingInput(); }, 5))
            return false;
        auto* input = Field()->TextInput();
        input->ActivateInputField();
        // The text is passed on byte by byte, and the cast keeps bytes above 127 from turning
        // negative.
        for (char c : text)
            input->ProcessCharacter(static_cast<unsigned char>(c));
        Frames(2);
        if (!ui.Tap(Field()->_nextButton->gameObject()))
            return false;
        Frames(2);
        return true;
    }

    platform::WebView* Picker() const { return screen->DatePicker(); }
    // The page's "done" message, as the packaged page sends it.
    void PageSends(const std::string& path, const std::string& data)
    {
        // Encoding keeps separators inside the data from splitting the query: "a&b" travels as
        // a%26b.
        Picker()->InjectNavigation("voxla://" + path + "?data=" + platform::Uri::EncodeComponent(data));
        Frames(2);
    }

    std::vector<devserver::Request> Requests(const std::string& method, const std::string& pathPart) const
    {
        // The method must match exactly, the path only in part. Matches are copied in the order
        // the server lists them.
        std::vector<devserver::Request> found;
        for (const auto& request : server.Requests())
            if (request.method == method && request.path.find(pathPart) != std::string::npos)
                found.push_back(request);
        return found;
    }
    bool InMain() const
    {
        auto* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == "Main";
    }

    // Member order matters here: the driver's initialiser reads the device's folder, and the UI
    // driver needs the driver. Destruction runs the other way round, after the destructor has
    // stopped the server.
    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
    std::string user;
    platform::testing::TestDevice device;
    // Puts the app's persistent data into the test device's folder, the same one that holds the
    // project and the cards.
    engine::testing::TestDriver driver{[this] {
        engine::ApplicationInfo info;
        info.persistentDataPath = device.folder().string();
        return info;
    }()};
    engine::testing::UiDriver ui{driver};
    platform::ShareSheet shareSheet;
    std::shared_ptr<TaskItemModel> task{std::make_shared<TaskItemModel>()};
    std::filesystem::path cards;
    ApiService* api{nullptr};
    PersistentService* session{nullptr};
    RoleplayEntryPresenterV4* screen{nullptr};
    RoleplayConversationControllerV4* controller{nullptr};
    dialogue::Runtime* runtime{nullptr};

private:
    // Has the backend issue a refresh token and trades it for an access token over real HTTP, so
    // the server must be running. A failed connection, another status than 200 or a missing field
    // all give an empty string.
    std::string AccessToken()
    {
        const auto& o = backend->identity().options();
        // A list made only of pairs that begin with a string becomes a JSON object, so this is
        // sent as four named fields.
        nlohmann::json renewal = {{"grant_type", "refresh_token"},
                                  {"client_id", o.clientId},
                                  {"client_secret", o.clientSecret},
                                  {"refresh_token", backend->identity().IssueRefreshToken()}};
        auto tokens = httplib::Client("127.0.0.1", server.port())
                          .Post("/oauth/token", renewal.dump(), "application/json");
        return tokens && tokens->status == 200 ? nlohmann::json::parse(tokens->body).value("access_token", "")
                                               : "";
    }
};

} // namespace mission_test
