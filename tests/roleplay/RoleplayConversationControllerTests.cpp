/*
 * Runs the role-play conversation controller against a real project file on a test device. The
 * project text is built in memory, written to the device folder, and its path is put on a game
 * record that a started session carries. Each play then loads a scene holding a dialogue runtime,
 * a screen and the controller, and the tests read back the customers and customer lines the
 * controller worked out. The game record outlives the scenes, which is how the tests see whether a
 * parsed project is kept from one play to the next.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "model/CoreGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/Runtime.h"
#include "platform/testing/TestDevice.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayConversationControllerV2.h"
#include "services/session/PersistentService.h"
#include "tests/platform/dialogue/ProjectXml.h"
#include "tests/roleplay/SessionRoleplayWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The title doubles as the spoken text, so a test can recognise a line by its title alone. The
// audio name goes into the field the controller's line order is checked against.
ProjectXml::Entry Line(int id, const std::string& title, int actor, const std::string& audio,
                       std::vector<std::pair<int, int>> links = {})
{
    return ProjectXml::E(id, title, actor, std::move(links))
        .Say(title)
        .With(roleplay::fields::kAudioFiles, audio);
}

// Two customers, the coach marked as not the player, and customer lines in both conversations
// whose audio names do not follow the conversation order.
std::string Project()
{
    ProjectXml xml;
    xml.Actor(1, "Player", true).Actor(2, "Vendrae").Actor(3, "Voxa").Actor(4, "Hollit");
    // Sorted by number the audio runs 00 FB 2A, 01 E1, 02 CR 2A, 03 CR 1A, the reverse of the
    // conversation order. The lower-case "line_02" matters too: a plain byte comparison would put
    // "Line_03" before it, because capitals sort before small letters.
    xml.Conversation(1, "Interaction 1",
                     {ProjectXml::E(0, "START", 1, {{1, 1}}).Root(),
                      Line(1, "CR 1A", 2, "[Audio/Line_03.wav]"), Line(2, "E1", 2, "[Audio/Line_01.wav]")});
    xml.Conversation(2, "Interaction 2",
                     {ProjectXml::E(0, "START", 1, {{2, 1}}).Root(),
                      Line(1, "CR 2A", 4, "[Audio/line_02.wav]"),
                      Line(2, "FB 2A", 3, "[Audio/Line_00.wav]")});
    return xml.Text();
}

class ControllerWorld {
public:
    ControllerWorld()
    {
        // The file and its path must be in place before the session starts and before Play, since
        // the controller reads the project through the game record.
        path = device.folder() / "visit.xml";
        std::ofstream{path} << Project();
        game->XmlChatmapper = std::make_shared<ContentfulAsset>();
        game->XmlChatmapper->filePath = path.string();
        session = session_roleplay_test::StartSession(driver, game);
    }

    // A role-play scene with the runtime, a dialogue screen and the controller.
    RoleplayConversationControllerV2* Play(std::optional<std::string> text = {})
    {
        // The scene builder writes to this local by reference, so the scene has to be built before
        // Play returns. Every call loads the scene again, so use the controller from the latest
        // call.
        RoleplayConversationControllerV2* controller = nullptr;
        driver.LoadScene("Roleplay", [&](engine::Scene&) {
            engine::GameObject::Create("DialogueManager")->AddComponent<dialogue::Runtime>();
            auto* ui = engine::GameObject::Create("DialogueUI");
            ui->AddComponent<dialogue::DialogueScreenBase>();
            controller =
                engine::GameObject::Create("Controller")->AddComponent<RoleplayConversationControllerV2>();
            // Without text the controller falls back on the file named by the game record; with
            // text it uses that instead. Both are set while the scene is being built, ahead of the
            // steps that let the controller configure itself.
            controller->_xmlChatmapper = std::move(text);
            controller->_dialogueUI = ui;
        });
        driver.Steps(2);
        return controller;
    }

    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    std::filesystem::path path;
    std::shared_ptr<GameData> game{std::make_shared<GameData>()};
    PersistentService* session{nullptr};
};

std::vector<std::string> Names(const RoleplayConversationControllerV2& controller)
{
    std::vector<std::string> names;
    for (auto* actor : controller.Customers())
        names.push_back(actor->Name());
    return names;
}

TEST(RoleplayConversationControllerV2, CustomersLeaveOutPlayerAndCoachAndLinesSortByAudio)
{
    ControllerWorld world;
    auto* controller = world.Play();
    ASSERT_TRUE(controller->HasConfigured());
    // Of the four actors, 1 is flagged as the player and 3 is the coach, who is left out although
    // she speaks a line in the second conversation.
    EXPECT_EQ(Names(*controller), (std::vector<std::string>{"Vendrae", "Hollit"}));
    std::vector<std::string> lines;
    for (auto* entry : controller->CustomerReponseNodes())
        lines.push_back(entry->Title());
    // Only the two "CR" titles are expected; "E1" and "FB 2A" have audio as well but do not count
    // as customer responses.
    EXPECT_EQ(lines, (std::vector<std::string>{"CR 2A", "CR 1A"}));
    EXPECT_TRUE(
        world.driver.log().Contains(engine::LogType::Log, "---Chatmapper file path: " + world.path.string()));

    // The project holds conversations 1 and 2 only, so asking for 5 must leave the runtime idle
    // rather than start something else.
    controller->StartConversation(5);
    EXPECT_FALSE(dialogue::Runtime::Instance()->IsConversationActive());
    controller->StartConversation(1);
    ASSERT_TRUE(dialogue::Runtime::Instance()->IsConversationActive());
}

TEST(RoleplayConversationControllerV2, ProjectIsReadOncePerSignedInSession)
{
    ControllerWorld world;
    world.Play();
    // Holding a second reference keeps the first project alive, so the comparison below cannot
    // pass by a new object landing at the same address.
    auto kept = world.game->ChatMapperSims;
    ASSERT_TRUE(kept);
    // The second play must not need the file at all.
    std::filesystem::remove(world.path);
    auto* controller = world.Play();
    EXPECT_EQ(world.game->ChatMapperSims, kept);
    EXPECT_EQ(Names(*controller), (std::vector<std::string>{"Vendrae", "Hollit"}));
}

TEST(RoleplayConversationControllerV2, UnreadableFileIsNotKeptAndSceneTextWins)
{
    ControllerWorld world;
    std::filesystem::remove(world.path);
    auto* controller = world.Play();
    EXPECT_TRUE(controller->Customers().empty());
    // A failed read must leave the slot empty, otherwise later plays in the session would take the
    // failure for a parsed project.
    EXPECT_FALSE(world.game->ChatMapperSims);

    // A different customer name shows which source was used. The text played from the scene is not
    // stored on the game record either, so it cannot leak into a later play that reads the file.
    ProjectXml single;
    single.Actor(1, "Player", true).Actor(2, "Brivet");
    single.Conversation(1, "Interaction 1", {ProjectXml::E(0, "START", 1).Root()});
    controller = world.Play(single.Text());
    EXPECT_EQ(Names(*controller), (std::vector<std::string>{"Brivet"}));
    EXPECT_FALSE(world.game->ChatMapperSims);
}

} // namespace
