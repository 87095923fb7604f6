// The single-customer role-play's scene (and the simulator's) as the app builds them, over a
// signed-in session whose current game has a conversation project written for the test, driven
// frame by frame.
#pragma once

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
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
#include "roleplay/RolePlayPresenter.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "roleplay/RoleplaySimulatorScene.h"
#include "roleplay/RoleplaySingleCustomerScene.h"
#include "roleplay/SimulatorPresenter.h"
#include "roleplay/character/CharacterTemplate.h"
#include "scenes/PerformancePanels.h"
#include "services/session/PersistentService.h"
#include "tests/platform/dialogue/ProjectXml.h"
#include "tests/roleplay/SessionRoleplayWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace single_customer_test {

// Entries refer to their speaker by these numbers, so Cast has to declare its actors under the
// same ones.
inline constexpr int kPlayer = 1;
inline constexpr int kCustomer = 2;
inline constexpr int kCoach = 4;

// An entry with every custom field declared, as the projects carry them.
inline ProjectXml::Entry Line(int id, const std::string& title, int actor,
                              std::vector<std::pair<int, int>> links, const std::string& cue = {},
                              const std::string& audio = {})
{
    // The spoken text differs from the title, so a check on a title cannot pass by matching the
    // text. The fields get neutral values here; callers chain further With calls to set a grade, a
    // feedback text or a death state on top.
    return ProjectXml::E(id, title, actor, std::move(links))
        .Say("Text of " + title)
        .With(roleplay::fields::kEmotionalCue, cue)
        .With(roleplay::fields::kAudioFiles, audio)
        .With(roleplay::fields::kResponseScore, "")
        .With(roleplay::fields::kInteractionFeedback, "")
        .With(roleplay::fields::kDeathState, "False")
        .With(roleplay::fields::kDescription, "");
}

// A player's entry that can be graded. An empty grade gives an ungraded answer, as the "TD" and
// "RC" ones are, though it still carries feedback such as "Because of TD 2A".
inline ProjectXml::Entry Answer(int id, const std::string& title, const std::string& grade,
                                std::vector<std::pair<int, int>> links)
{
    return Line(id, title, kPlayer, std::move(links))
        .With(roleplay::fields::kResponseScore, grade)
        .With(roleplay::fields::kInteractionFeedback, "Because of " + title);
}

inline ProjectXml Cast()
{
    ProjectXml xml;
    xml.Actor(kPlayer, "Player", true)
        .Actor(kCustomer, "Vendrae", false, "Ms. Vendrae")
        .Actor(kCoach, "Voxa");
    return xml;
}

// The single-customer shape. "Interaction 1_BikeShop": START, "IN intro", "HC hint", "CR greet" ->
// "UC 1A/1B/1C"; A and B -> "CR 1A" -> "FB 1A" -> conversation 2; C -> "CR 1C" -> "FB 1C" (a
// failing leaf). "Interaction 2": START, "GZ 2" -> "GZC 2A/2C" -> "CR 2A" -> "TD 2A/2B" ->
// "CR 2B" -> "RC 2A/2B" -> "CR 2C", a customer leaf. `extra` conversations nothing leads to
// follow ("Interaction 3" ...).
inline std::string ShopProject(int extra = 0)
{
    ProjectXml xml = Cast();
    // Links may cross conversations: "FB 1A" points to {2, 0}, the START of conversation 2, while
    // "FB 1C" has no link and ends the play. "UC 1A" and "UC 1B" share entry 7, so they differ in
    // grade but not in what follows.
    xml.Conversation(1, "Interaction 1_BikeShop",
                     {Line(0, "START", kPlayer, {{1, 1}}).Root(), Line(1, "IN intro", kCoach, {{1, 2}}),
                      Line(2, "HC hint", kCoach, {{1, 3}}),
                      Line(3, "CR greet", kCustomer, {{1, 4}, {1, 5}, {1, 6}}, "Happy"),
                      Answer(4, "UC 1A", "A", {{1, 7}}), Answer(5, "UC 1B", "B", {{1, 7}}),
                      Answer(6, "UC 1C", "C", {{1, 8}}), Line(7, "CR 1A", kCustomer, {{1, 9}}, "Happy"),
                      Line(8, "CR 1C", kCustomer, {{1, 10}}, "Angry"), Line(9, "FB 1A", kCoach, {{2, 0}}),
                      Line(10, "FB 1C", kCoach, {}).With(roleplay::fields::kDeathState, "True")});
    // Of the three menus here the first has grades, A and C; the other two have empty ones. Both
    // answers of a menu lead to the same line, so the choice never changes the path.
    xml.Conversation(2, "Interaction 2",
                     {Line(0, "START", kPlayer, {{2, 1}}).Root(),
                      Line(1, "GZ 2", kCustomer, {{2, 2}, {2, 3}}), Answer(2, "GZC 2A", "A", {{2, 4}}),
                      Answer(3, "GZC 2C", "C", {{2, 4}}),
                      Line(4, "CR 2A", kCustomer, {{2, 5}, {2, 6}}, "Happy"),
                      Answer(5, "TD 2A", "", {{2, 7}}), Answer(6, "TD 2B", "", {{2, 7}}),
                      Line(7, "CR 2B", kCustomer, {{2, 8}, {2, 9}}), Answer(8, "RC 2A", "", {{2, 10}}),
                      Answer(9, "RC 2B", "", {{2, 10}}), Line(10, "CR 2C", kCustomer, {}, "Happy")});
    for (int i = 0; i < extra; ++i) {
        // Ids go on from the two conversations above: with `extra` at 2 they are 3 and 4. Each
        // holds just a root without links.
        const int id = 3 + i;
        xml.Conversation(id, "Interaction " + std::to_string(id), {Line(0, "START", kPlayer, {}).Root()});
    }
    return xml.Text();
}

// Four graded menus one after the other, each A/B/C to the next customer line; the last line is
// a customer leaf. With `mixed`, the second menu offers "UC 2B" beside two "TD" answers.
inline std::string FourMenus(bool mixed = false)
{
    ProjectXml xml = Cast();
    std::vector<ProjectXml::Entry> entries{Line(0, "START", kPlayer, {{1, 1}}).Root(),
                                           Line(1, "CR q1", kCustomer, {{1, 10}, {1, 11}, {1, 12}})};
    for (int menu = 1; menu <= 4; ++menu) {
        // Ids follow from the menu number: menu 2 has its answers at 20, 21 and 22 and the
        // customer's next line at 25, which links to 30, 31 and 32. Menu 4 leads to 99, clear of
        // the computed ids.
        const int base = menu * 10;
        const int next = menu == 4 ? 99 : menu * 10 + 5;
        const std::string n = std::to_string(menu);
        // The mixed menu also fills ids 20 to 22, because the line before it links to all three
        // whichever kind they are.
        if (mixed && menu == 2) {
            entries.push_back(Answer(base, "UC 2B", "B", {{1, next}}));
            entries.push_back(Answer(base + 1, "TD 2x", "", {{1, next}}));
            entries.push_back(Answer(base + 2, "TD 2y", "", {{1, next}}));
        } else {
            // 'A' + k is an int and is cast back to a letter, which serves as both the end of the
            // title and the grade: menu 3 with k at 2 gives "UC 3C", graded "C".
            for (int k = 0; k < 3; ++k)
                entries.push_back(Answer(base + k, "UC " + n + std::string(1, static_cast<char>('A' + k)),
                                         std::string(1, static_cast<char>('A' + k)), {{1, next}}));
        }
        // The last menu has no question after it; its closing line is added once, after the loop.
        if (menu < 4)
            entries.push_back(Line(next, "CR q" + std::to_string(menu + 1), kCustomer,
                                   {{1, base + 10}, {1, base + 11}, {1, base + 12}}));
    }
    entries.push_back(Line(99, "CR end", kCustomer, {}));
    xml.Conversation(1, "Interaction 1_Garage", entries);
    return xml.Text();
}

using session_roleplay_test::StartSession;

// Construction writes the project and signs in, but builds no scene. Load comes next and fills in
// the pointers the other methods use; several of them use these unchecked, so call nothing but
// Load first. A play is then driven with Play, or step by step with PlayTo, Continue and
// RunToLine, and Waiting shows the scores it left behind.
class SingleCustomerWorld {
public:
    // `skills` takes that many of the three ids below, in order. Zero gives a game without skills,
    // and more than three still gives three.
    explicit SingleCustomerWorld(const std::string& project, int skills = 2)
    {
        project_path = device.folder() / "shop.xml";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the session or the scene can read it.
        std::ofstream{project_path} << project;
        game->Name = "Bike shop role-play";
        game->DatabaseId = 88;
        game->ContentfulId = "p-sim1";
        game->GameType = GameTypeDefine::Simulation3DMultipleCharacter;
        game->XmlChatmapper = std::make_shared<ContentfulAsset>();
        game->XmlChatmapper->filePath = project_path.string();
        const char* ids[] = {"sk-rapport", "sk-needs", "sk-close"};
        for (int i = 0; i < skills && i < 3; ++i) {
            auto skill = std::make_shared<SkillData>();
            skill->ContentfulId = ids[i];
            game->Skills.push_back(skill);
        }
        roleplay::CharacterTemplate::RegisterSampleCast(*engine::Resources::Current());
        // Leaving the role-play loads "Main"; an empty scene under that name gives it somewhere to
        // go.
        engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {});
        // The session starts last, when the game it receives has its project, ids and skills.
        session = StartSession(driver, game);
    }

    void Load(bool simulator = false, bool developerTools = true)
    {
        // The simulator's scene has no switch for the developer tools, so `developerTools` is
        // ignored with it.
        if (simulator)
            driver.LoadScene(RoleplaySimulatorScene::kSceneName,
                             [](engine::Scene&) { RoleplaySimulatorScene::Build(); });
        else
            driver.LoadScene(RoleplaySingleCustomerScene::kSceneName, [developerTools](engine::Scene&) {
                RoleplaySingleCustomerScene::Build(
                    [](engine::GameObject* parent) {
                        return PerformancePanels::BuildDial("OverallScoreDial", parent);
                    },
                    developerTools);
            });
        // One frame runs before the lookups. Until Load has been called the pointers below are
        // null, and another Load looks them all up anew.
        driver.Step();
        screen = engine::FindObjectOfType<RoleplayEntryPresenter>(true);
        presenter = engine::FindObjectOfType<RolePlayPresenter>(true);
        simulatorPresenter = engine::FindObjectOfType<SimulatorPresenter>(true);
        runtime = dialogue::Runtime::Instance();
    }

    // The entry of the shown line or the menu's prompt; empty between them.
    std::string Line() const
    {
        // Having a state is not enough: its title counts while a subtitle or a menu is active.
        // Inside this class the name Line means this method and hides the free function that makes
        // entries.
        const auto* state = runtime ? runtime->CurrentState() : nullptr;
        return state && state->subtitle.dialogueEntry &&
                       (runtime->IsSubtitleActive() || runtime->IsResponseMenuActive())
                   ? state->subtitle.dialogueEntry->Title()
                   : std::string{};
    }
    // Also true before any conversation has begun, so it says something about a play only after
    // Load has started one.
    bool Ended() const { return !runtime || !runtime->IsConversationActive(); }
    // Titles of the entries the buttons lead to, in the menu's order, not the texts shown on them.
    // Without a screen or a menu the list is empty.
    std::vector<std::string> Buttons() const
    {
        std::vector<std::string> titles;
        if (auto* menu = screen ? screen->currentResponseMenu() : nullptr)
            for (auto* button : menu->buttons())
                titles.push_back(button->response.destinationEntry->Title());
        return titles;
    }
    bool Offered(const std::string& answer) const
    {
        // Buttons can be read from a menu that is not active, so the runtime is asked as well;
        // otherwise an answer might seem on offer when it cannot be picked.
        auto buttons = Buttons();
        return runtime && runtime->IsResponseMenuActive() &&
               std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
    }
    // Taps the control once nothing covers it (the loading overlay fades out over the first frames).
    bool TapWhenFree(engine::GameObject* go, double seconds = 3)
    {
        // Frames run while this waits and the object may be destroyed in one of them. The
        // reference lets the check below notice that, where the bare pointer would dangle.
        engine::Ref<engine::GameObject> target{go};
        auto free = [&] {
            if (!target || !target->activeInHierarchy())
                return false;
            // The topmost hit is often a child, such as a button's label, so the walk goes up
            // through its parents. It reaches the target when the target or something inside it is
            // on top, and misses it when an overlay covers it.
            for (auto* hit = ui.HitAt(ui.CenterOf(target.Get())); hit; hit = hit->parent())
                if (hit == target.Get())
                    return true;
            return false;
        };
        if (!driver.RunUntil(free, seconds))
            return false;
        // The result is kept before the step, since the frame that handles the tap may remove the
        // control.
        bool tapped = ui.Tap(target.Get());
        driver.Step();
        return tapped;
    }
    // Taps the shown line's continue button.
    bool Continue()
    {
        // False when no panel is shown or it has no continue button, and nothing is tapped then.
        auto* panel = screen->currentSubtitlePanel();
        auto* button = panel ? panel->continueButton() : nullptr;
        return button && TapWhenFree(button->gameObject());
    }
    bool RunToLine(const std::string& title, double seconds = 3)
    {
        // Waits without tapping anything, so the wanted line has to be the next to come up by
        // itself; call Continue first to leave the current one.
        return driver.RunUntil([&] { return runtime->IsSubtitleActive() && Line() == title; }, seconds);
    }
    // Continues the lines until a menu offers the answer, then taps it.
    bool PlayTo(const std::string& answer)
    {
        // Thirty rounds bound the search, so a project whose lines loop cannot hang the test.
        for (int i = 0; i < 30 && !Offered(answer); ++i) {
            // Waits for whichever comes first: the end, the answer or a line to continue. If none
            // does within the limit, as at a menu that lacks the answer, the play is given up.
            if (!driver.RunUntil(
                    [&] { return Ended() || Offered(answer) || runtime->IsWaitingForContinue(); }, 3))
                return false;
            if (Ended())
                return false;
            // The result can be ignored: a tap that failed leaves the line waiting, and the next
            // round tries it again.
            if (!Offered(answer))
                Continue();
        }
        if (!Offered(answer))
            return false;
        auto* menu = screen->currentResponseMenu();
        // Finds the button by the title of its entry; if two had the same title, the first would
        // be tapped.
        for (auto* button : menu->buttons())
            if (button->response.destinationEntry->Title() == answer)
                return TapWhenFree(button->gameObject());
        return false;
    }
    bool PlayToEnd()
    {
        // Taps through lines but never picks an answer, so a menu on the way makes the wait run
        // out and gives false. Answer the menus with PlayTo before calling this.
        for (int i = 0; i < 30; ++i) {
            if (!driver.RunUntil([&] { return Ended() || runtime->IsWaitingForContinue(); }, 3))
                return false;
            if (Ended())
                return true;
            Continue();
        }
        // Covers a conversation that ends with the thirtieth continue, after the last check inside
        // the loop.
        return Ended();
    }
    bool Play(const std::vector<std::string>& answers)
    {
        // Answers are taken in order and the first that cannot be reached stops the play. An empty
        // list goes straight to PlayToEnd.
        for (const auto& answer : answers)
            if (!PlayTo(answer))
                return false;
        return PlayToEnd();
    }

    // Returns a reference to the model's scores, not a snapshot, so ask again after any step that
    // may submit.
    const std::vector<GameScore>& Waiting() const
    {
        return session->GetCoreGameModel()->WaitingToPostScores();
    }
    RolePlayFeedbackPresenter* Result() const { return screen ? screen->FeedbackPresenter() : nullptr; }

    // Must stay above the driver: members are built in declaration order, and the driver's
    // initializer reads this device's folder. Destruction runs the other way, so the folder
    // outlives the driver.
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
    RoleplayEntryPresenter* screen{nullptr};
    RolePlayPresenter* presenter{nullptr};
    SimulatorPresenter* simulatorPresenter{nullptr};
    engine::Ref<dialogue::Runtime> runtime;
};

} // namespace single_customer_test
