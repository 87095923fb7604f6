// The session role-play's scene as the app builds it, over a signed-in session whose current game is
// a role-play with a conversation project written for the test, driven frame by frame.
#pragma once

#include "devserver/ContentWorld.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/EventSystem.h"
#include "model/CoreGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "model/records/SkillData.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/Runtime.h"
#include "platform/testing/TestDevice.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayEntryPresenterV2.h"
#include "roleplay/RoleplayPresenterV2.h"
#include "roleplay/RoleplayStaffController.h"
#include "roleplay/RoleplayV3Scene.h"
#include "roleplay/character/CharacterTemplate.h"
#include "scenes/PerformancePanels.h"
#include "services/session/PersistentService.h"
#include "tests/platform/dialogue/ProjectXml.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace session_roleplay_test {

// Actors: the player 1, the coach "Voxa" 3, and the customers in this order.
struct Cast {
    int id;
    const char* name;
    const char* displayName;
};
inline constexpr Cast kCustomers[] = {
    {2, "Vendrae", "Ms. Vendrae"}, {4, "Hollit", "Mr. Hollit"}, {5, "Colmuth", ""}, {6, "Irsolo", ""}};
inline constexpr int kPlayer = 1;
inline constexpr int kCoach = 3;

inline ProjectXml::Entry Line(int id, const std::string& title, int actor,
                              std::vector<std::pair<int, int>> links, const std::string& cue = {},
                              const std::string& audio = {})
{
    return ProjectXml::E(id, title, actor, std::move(links))
        .Say("Text of " + title)
        .With(roleplay::fields::kEmotionalCue, cue)
        .With(roleplay::fields::kAudioFiles, audio)
        .With(roleplay::fields::kResponseScore, "")
        .With(roleplay::fields::kDeathState, "False")
        .With(roleplay::fields::kDescription, "");
}

inline ProjectXml::Entry Answer(int id, const std::string& title, const std::string& grade, int to,
                                std::vector<std::pair<int, int>> links)
{
    return Line(id, title, kPlayer, std::move(links))
        .With(roleplay::fields::kResponseScore, grade)
        .With(roleplay::fields::kInteractionFeedback, "Because of " + title)
        .To(to);
}

// The two conversations of a session project (and a third that nothing leads to, when asked):
// "Interaction 1": START, "E1" (first customer), "PC1", answers "UC 1A/B/C" to "CR 1A/B/C"; A and B
// go to the coach's "FB 1A", which leads to the second conversation, C to "FB 1C" (a failed line,
// the end). "Interaction 2": START, "N1" (a notification), "GZ 2" (the last customer's green-zone
// question), answers "GZC 2A/2C" to "CR 2A", the end.
inline std::string SessionProject(int customers, bool thirdConversation = false,
                                  const std::string& playerChoiceMode = "Multiple")
{
    ProjectXml xml;
    xml.Actor(kPlayer, "Player", true).Actor(kCoach, "Voxa");
    for (int i = 0; i < customers; ++i)
        xml.Actor(kCustomers[i].id, kCustomers[i].name, false, kCustomers[i].displayName);
    const int first = kCustomers[0].id;
    const int last = kCustomers[customers > 0 ? customers - 1 : 0].id;
    xml.Conversation(
        1, "Interaction 1",
        {Line(0, "START", kPlayer, {{1, 1}}).Root(),
         Line(1, "E1", first, {{1, 2}}, "Happy", "[Audio/Line_01.wav]"),
         Line(2, "PC1", kPlayer, {{1, 3}, {1, 4}, {1, 5}})
             .With(roleplay::fields::kDescription, playerChoiceMode),
         Answer(3, "UC 1A", "A", last, {{1, 6}}).With(roleplay::fields::kDescription, playerChoiceMode),
         Answer(4, "UC 1B", "b", last, {{1, 7}}), Answer(5, "UC 1C", "C", last, {{1, 8}}),
         Line(6, "CR 1A", last, {{1, 9}}, "Happy", "[Audio/Line_02.wav]"),
         Line(7, "CR 1B", last, {{1, 9}}, "Neutral", "[Audio/Line_03.wav]"),
         Line(8, "CR 1C", last, {{1, 10}}, "Angry", "[Audio/Line_04.wav]"),
         Line(9, "FB 1A", kCoach, {{2, 0}}),
         Line(10, "FB 1C", kCoach, {}).With(roleplay::fields::kDeathState, "True")});
    xml.Conversation(2, "Interaction 2",
                     {Line(0, "START", kPlayer, {{2, 1}}).Root(), Line(1, "N1", kCoach, {{2, 2}}),
                      Line(2, "GZ 2", last, {{2, 3}, {2, 4}}, "Thinking", "[Audio/Line_08.wav]"),
                      Answer(3, "GZC 2A", "A", last, {{2, 5}}), Answer(4, "GZC 2C", "C", last, {{2, 5}}),
                      Line(5, "CR 2A", last, {}, "Happy", "[Audio/Line_09.wav]")});
    if (thirdConversation)
        xml.Conversation(3, "Interaction 3", {Line(0, "START", kPlayer, {}).Root()});
    return xml.Text();
}

// A session object that outlives the scenes, with the game as its current one.
inline PersistentService* StartSession(engine::testing::TestDriver& driver,
                                       const std::shared_ptr<GameData>& game)
{
    PersistentService* session = nullptr;
    driver.LoadScene("Services", [&session](engine::Scene&) {
        auto* sessionObject = engine::GameObject::Create("PersistentService");
        session = sessionObject->AddComponent<PersistentService>();
        engine::DontDestroyOnLoad(sessionObject);
    });
    driver.Step();
    session->GetCoreGameModel()->SetCurrentTrainingGame(game);
    return session;
}

// Plays the session role-play's scene as a trainee would: continues the lines and taps answers.
class RoleplayPlayer {
public:
    // Finds the scene's parts once it is loaded.
    void Attach(engine::testing::TestDriver& stepper, engine::testing::UiDriver& touch)
    {
        _stepper = &stepper;
        _touch = &touch;
        presenter = engine::FindObjectOfType<RoleplayPresenterV2>(true);
        screen = engine::FindObjectOfType<RoleplayEntryPresenterV2>(true);
        staff = engine::FindObjectOfType<RoleplayStaffController>(true);
        runtime = dialogue::Runtime::Instance();
    }

    // The entry of the shown line or the menu's prompt; empty between them.
    std::string Line() const
    {
        const auto* state = runtime->CurrentState();
        return state && state->subtitle.dialogueEntry &&
                       (runtime->IsSubtitleActive() || runtime->IsResponseMenuActive())
                   ? state->subtitle.dialogueEntry->Title()
                   : std::string{};
    }
    bool RunToLine(const std::string& title, double seconds = 3)
    {
        return _stepper->RunUntil([&] { return runtime->IsSubtitleActive() && Line() == title; }, seconds);
    }
    bool RunToMenu(double seconds = 3)
    {
        return _stepper->RunUntil([&] { return runtime->IsResponseMenuActive() && !Buttons().empty(); },
                                  seconds);
    }
    bool Continue()
    {
        bool tapped = _touch->TapLabel("Continue");
        _stepper->Step();
        return tapped;
    }
    // The answer buttons' entries, in the order shown.
    std::vector<std::string> Buttons() const
    {
        std::vector<std::string> titles;
        if (auto* menu = screen->currentResponseMenu())
            for (auto* button : menu->buttons())
                titles.push_back(button->response.destinationEntry->Title());
        return titles;
    }
    bool Pick(const std::string& title)
    {
        auto* menu = screen->currentResponseMenu();
        for (auto* button : menu ? menu->buttons() : std::vector<dialogue::ResponseButton*>{})
            if (button->response.destinationEntry->Title() == title) {
                bool tapped = _touch->Tap(button->gameObject());
                _stepper->Step();
                return tapped;
            }
        return false;
    }
    bool Offered(const std::string& answer) const
    {
        auto buttons = Buttons();
        return runtime->IsResponseMenuActive() &&
               std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
    }
    // Continues through the lines until a menu offers the answer.
    bool ReachOffer(const std::string& answer)
    {
        for (int i = 0; i < 20 && !Offered(answer); ++i) {
            if (!_stepper->RunUntil([&] { return Offered(answer) || runtime->IsWaitingForContinue(); }, 3))
                return false;
            if (!Offered(answer))
                Continue();
        }
        return Offered(answer);
    }
    bool PlayTo(const std::string& answer) { return ReachOffer(answer) && Pick(answer); }
    bool Ended() const { return !runtime || !runtime->IsConversationActive(); }
    bool PlayToEnd()
    {
        for (int i = 0; i < 20; ++i) {
            if (!_stepper->RunUntil([&] { return Ended() || runtime->IsWaitingForContinue(); }, 3))
                return false;
            if (Ended())
                return true;
            Continue();
        }
        return Ended();
    }

    RolePlayFeedbackPresenter* Result() const { return screen ? screen->FeedbackPresenter() : nullptr; }
    // Taps the button once it is interactable and nothing covers it (the upload's loading
    // indicator, the score popup's backdrop); `world` runs the frames and answers the requests.
    template <class World> bool TapWhenFree(World& world, engine::Button* button, double seconds = 15)
    {
        engine::Ref<engine::Button> target{button};
        auto free = [&] {
            if (!target || !target->interactable())
                return false;
            auto hits = engine::EventSystem::current()->RaycastAll(_touch->CenterOf(target->gameObject()));
            for (const engine::GameObject* up = hits.empty() ? nullptr : hits.front().gameObject.Get(); up;
                 up = up->parent())
                if (up == target->gameObject())
                    return true;
            return false;
        };
        if (!target || !world.RunUntil([&] { return !target || free(); }, seconds) || !target)
            return false;
        bool tapped = _touch->Tap(target->gameObject());
        _stepper->Step();
        return tapped;
    }
    // Leaves through the result screen's exit, which the score popup holds while it works.
    template <class World> bool ExitResult(World& world, double seconds = 15)
    {
        return Result() && TapWhenFree(world, Result()->_exitResultButton.Get(), seconds);
    }

    RoleplayPresenterV2* presenter{nullptr};
    RoleplayEntryPresenterV2* screen{nullptr};
    RoleplayStaffController* staff{nullptr};
    // The scene's runtime; none once the scene has gone.
    engine::Ref<dialogue::Runtime> runtime;

private:
    engine::testing::TestDriver* _stepper{nullptr};
    engine::testing::UiDriver* _touch{nullptr};
};

class SessionRoleplayWorld : public RoleplayPlayer {
public:
    explicit SessionRoleplayWorld(const std::string& project, bool faces = false)
    {
        project_path = device.folder() / "visit.xml";
        std::ofstream{project_path} << project;
        game->Name = "Bike shop visit";
        game->DatabaseId = 77;
        game->XmlChatmapper = std::make_shared<ContentfulAsset>();
        game->XmlChatmapper->filePath = project_path.string();
        if (faces) {
            game->XmlAnimation = std::make_shared<ContentfulAsset>();
            game->XmlAnimation->filePath =
                devserver::ContentWorld::DefaultFolder() + "/roleplay/season-two-visit-faces.xml";
        }
        for (const char* id : {"sk-rapport", "sk-needs"}) {
            auto skill = std::make_shared<SkillData>();
            skill->ContentfulId = id;
            game->Skills.push_back(skill);
        }
        auto& resources = *engine::Resources::Current();
        roleplay::CharacterTemplate::RegisterSampleCast(resources);
        for (auto name : {roleplay::CharacterName::Colmuth, roleplay::CharacterName::Irsolo})
            resources.RegisterPrefab(
                std::string(roleplay::kCharactersPath) + roleplay::CharacterNameText(name),
                engine::Prefab([name](engine::Transform* parent) {
                    return roleplay::CharacterTemplate::Build(parent, name,
                                                              roleplay::CharacterTemplate::SampleOptions());
                }));
        session = StartSession(driver, game);
    }

    // The scene as the app builds it.
    void Load()
    {
        driver.LoadScene(RoleplayV3Scene::kSceneName, [](engine::Scene&) {
            RoleplayV3Scene::Build([](engine::GameObject* parent) {
                return PerformancePanels::BuildDial("OverallScoreDial", parent);
            });
        });
        Attach(driver, ui);
        driver.Step();
    }
    // Through the interview area's fade to the first line.
    bool Start()
    {
        Load();
        return driver.RunUntil([&] { return runtime->IsSubtitleActive(); }, 3);
    }

    const std::vector<GameScore>& Waiting() const
    {
        return session->GetCoreGameModel()->WaitingToPostScores();
    }

    platform::testing::TestDevice device;
    // The session keeps its score queue in the data folder: one of the test's own.
    engine::testing::TestDriver driver{[this] {
        engine::ApplicationInfo info;
        info.persistentDataPath = device.folder().string();
        return info;
    }()};
    engine::testing::UiDriver ui{driver};
    std::filesystem::path project_path;
    std::shared_ptr<GameData> game{std::make_shared<GameData>()};
    PersistentService* session{nullptr};
};

} // namespace session_roleplay_test
