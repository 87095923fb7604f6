// The session role-play's panels around the conversation: objective, how-to-play, the roads that
// leave without a score, the music, and the developer switch with its cheat mode.
#include "engine/audio/AudioClipRequest.h"
#include "engine/ui/Toggle.h"
#include "minigames/frame/HowToPlayPageProgress.h"
#include "model/records/TrainingModuleData.h"
#include "services/audio/AudioManager.h"
#include "services/scenes/SceneNames.h"
#include "tests/roleplay/SessionRoleplayWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using namespace session_roleplay_test;

// The scene with an audio manager; "Main" and the reloads are counted.
struct PanelsWorld : SessionRoleplayWorld {
    // Game content and services are set up here, before a test calls Load, so that the scene finds
    // them when it starts. A test that needs more content, such as the music, adds it to the game
    // between construction and Load.
    PanelsWorld() : SessionRoleplayWorld(SessionProject(1))
    {
        game->Objective = {"Find the customer's need"};
        game->HowToPlay = {"Read", "Choose", "Learn"};
        auto* services = GameObject::Create("Audio");
        // The object is switched off while the manager is added and on again afterwards, so the
        // manager becomes active on an object that is already complete.
        services->SetActive(false);
        audio = services->AddComponent<AudioManager>();
        services->SetActive(true);
        // The manager has to outlive the scene loads that follow, because the tests read its
        // current music after the role-play scene has been loaded.
        engine::DontDestroyOnLoad(services);
        engine::SceneManager::RegisterScene(SceneNames::Main, [](engine::Scene&) {});
        // The handler captures this, so a world must stay where it was built. The connection is
        // declared after the list it fills and is therefore destroyed before it.
        loads =
            engine::SceneManager::sceneLoaded().Connect([this](engine::Scene* scene, engine::LoadSceneMode) {
                if (scene)
                    loaded.push_back(scene->name());
            });
    }
    // A panel under an inactive parent counts as hidden, even if it is switched on itself. A null
    // reference also reads as hidden.
    bool Shown(const engine::Ref<GameObject>& panel) const { return panel && panel->activeInHierarchy(); }
    // False means either a missing button or one that could not be tapped, so callers assert the
    // result before they look at its effect.
    bool TapButton(const engine::Ref<engine::Button>& button)
    {
        // Once nothing covers it: the loading indicator lies over the scene as it starts.
        return button && TapWhenFree(driver, button.Get());
    }
    AudioManager* audio{nullptr};
    std::vector<std::string> loaded;
    engine::Connection loads;
};

TEST(SessionRoleplayPanels, HowToPlayPagesThroughItsThreePagesAndReturnsToTheObjective)
{
    PanelsWorld world;
    world.Load();
    // Names recorded while the scene itself loaded are dropped, so the empty check at the end
    // speaks of the paging alone.
    world.loaded.clear();
    auto* presenter = world.presenter;
    EXPECT_FALSE(world.Shown(presenter->_gameStartPanel));
    EXPECT_FALSE(world.Shown(presenter->_howToPlayPanel));
    ASSERT_TRUE(world.TapButton(presenter->_openObjectiveButton));
    ASSERT_TRUE(world.Shown(presenter->_gameStartPanel));
    EXPECT_EQ(world.ui.TextOf(world.driver.Find("Canvas/GameStartPanel/ObjectiveArea")),
              "Find the customer's need");

    // The first round leaves the pager on its third page. The second round therefore shows that
    // reopening starts again at Page1 instead of where the trainee stopped.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(world.TapButton(presenter->_gameStartHowToPlayButton));
        EXPECT_FALSE(world.Shown(presenter->_gameStartPanel));
        ASSERT_TRUE(world.Shown(presenter->_howToPlayPanel));
        auto* pager = presenter->_howToPlayPanel->GetComponent<HowToPlayPageProgress>();
        EXPECT_EQ(pager->PageNum, HowToPlayNumberOfPage::Page1) << "from the first page each time";
        ASSERT_TRUE(world.TapButton(presenter->_howToPlayNextButton));
        EXPECT_EQ(pager->PageNum, HowToPlayNumberOfPage::Page2);
        ASSERT_TRUE(world.TapButton(presenter->_howToPlayNextButton));
        EXPECT_EQ(pager->PageNum, HowToPlayNumberOfPage::Page3);
        // The same button that turned the pages closes the panel when pressed on the third one,
        // and the objective panel comes back in its place.
        ASSERT_TRUE(world.TapButton(presenter->_howToPlayNextButton));
        EXPECT_TRUE(world.Shown(presenter->_gameStartPanel));
        EXPECT_FALSE(world.Shown(presenter->_howToPlayPanel));
    }
    ASSERT_TRUE(world.TapButton(presenter->_gameStartLetGoButton));
    EXPECT_FALSE(world.Shown(presenter->_gameStartPanel));
    EXPECT_FALSE(world.Shown(presenter->_howToPlayPanel));
    EXPECT_TRUE(world.loaded.empty());
}

// Leaving through the objective panel's exit or the pause popup's quit submits nothing and sets
// no tool-tip flag.
TEST(SessionRoleplayPanels, LeavingEarlyPostsNothing)
{
    // Both exits get a world of their own, as leaving ends the play.
    for (bool objective : {true, false}) {
        SCOPED_TRACE(objective ? "objective panel's exit" : "pause popup's quit");
        PanelsWorld world;
        auto module = std::make_shared<TrainingModuleData>();
        module->DatabaseId = 5;
        world.session->GetCoreGameModel()->SetCurrentTrainingModule(module);
        // The flag is read before the play and compared afterwards, so the check does not depend
        // on which value a new module starts with.
        const int32_t flag = module->IsShowAlertTheGuidelinesToolTip();
        ASSERT_TRUE(world.Start());
        world.loaded.clear();
        // One graded answer is given first. Without a score on record, an empty queue after
        // leaving would prove nothing.
        ASSERT_TRUE(world.PlayTo("UC 1B"));
        EXPECT_FALSE(world.presenter->GameScores().empty()) << "a record was made";
        if (objective) {
            ASSERT_TRUE(world.TapButton(world.presenter->_openObjectiveButton));
            ASSERT_TRUE(world.TapButton(world.presenter->_gameStartPanelExitButton));
        } else {
            ASSERT_TRUE(world.TapButton(world.presenter->_closeButton));
            ASSERT_TRUE(world.TapButton(world.presenter->_gamePauseQuitButton));
        }
        world.driver.Step(2);
        // Comparing the whole list proves one load of the main scene and no reload beside it.
        EXPECT_EQ(world.loaded, std::vector<std::string>{SceneNames::Main});
        EXPECT_TRUE(world.Waiting().empty());
        EXPECT_EQ(module->IsShowAlertTheGuidelinesToolTip(), flag);
    }
}

// The game's music replaces the menu's once its file has loaded; a file that does not load is
// reported and the menu music goes on.
TEST(SessionRoleplayPanels, TheGamesMusicReplacesTheMenusOnceLoaded)
{
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "loads" : "missing");
        PanelsWorld world;
        auto menu = std::make_shared<AudioObject>();
        // The menu's music is put in place before the scene loads, so the missing case has
        // something that must survive.
        AudioManager::SwapMusic(menu, 0.0f, 0.0f);
        const std::string path = world.device.folder().string() + "/music.ogg";
        auto clip = engine::AudioClip::Create("music", 44100, 1, 44100);
        // Both cases ask for the same path, and the stub alone decides whether the request
        // succeeds.
        if (present)
            engine::AudioClipRequest::RegisterStub(path, clip);
        world.game->RoleplayBgm = std::make_shared<ContentfulAsset>();
        world.game->RoleplayBgm->filePath = path;
        world.Load();
        world.driver.Advance(1.2);
        if (present) {
            ASSERT_NE(world.audio->currentMusic, nullptr);
            EXPECT_EQ(world.audio->currentMusic->audioClip, clip);
            // The playing object is the presenter's own music object, and its clip is the one that
            // was loaded.
            EXPECT_EQ(world.audio->currentMusic, world.presenter->_roleplayBGM);
        } else {
            EXPECT_EQ(world.audio->currentMusic, menu);
            EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error,
                                                    "Can not load audio from path + file://" + path));
        }
    }
}

#ifdef VOXLA_DEVELOPER_TOOLS
// The hidden button reveals the debug toggle at the configured count, once; the play then keeps
// the project's order of answers and submits nothing. The toggle shows the validation panel.
TEST(SessionRoleplayPanels, TheHiddenSwitchTurnsOnCheatModeWhichSubmitsNothing)
{
    PanelsWorld world;
    world.Load();
    auto* presenter = world.presenter;
    ASSERT_TRUE(presenter->_secretButton);
    auto* toggle = presenter->_gameStartPanelDebugLipsyncButton.Get();
    // Tapping one time fewer than the configured count checks the threshold from just below; the
    // next tap must then switch both the toggle and cheat mode.
    for (int i = 0; i < presenter->_secretButtonTapCount - 1; ++i)
        ASSERT_TRUE(world.TapButton(presenter->_secretButton));
    EXPECT_FALSE(toggle->gameObject()->activeSelf());
    EXPECT_FALSE(presenter->IsCheatMode());
    ASSERT_TRUE(world.TapButton(presenter->_secretButton));
    EXPECT_TRUE(toggle->gameObject()->activeSelf());
    EXPECT_TRUE(presenter->IsCheatMode());
    // A tap beyond the threshold may or may not be accepted, so its result is not asserted; what
    // matters is that the counter stays at the threshold.
    world.TapButton(presenter->_secretButton);
    EXPECT_EQ(presenter->SecretButtonCount(), presenter->_secretButtonTapCount) << "counting stops";

    ASSERT_TRUE(world.driver.RunUntil([&] { return world.runtime->IsSubtitleActive(); }, 3));
    toggle->SetIsOn(true);
    EXPECT_TRUE(presenter->_lipsyncValidationPanel->activeSelf());
    // The label names what the next tap will do, so it reads OFF while the validation panel is
    // showing and ON while it is hidden.
    EXPECT_EQ(toggle->GetComponentInChildren<engine::Text>(true)->text(), "DEBUG OFF");
    toggle->SetIsOn(false);
    EXPECT_FALSE(presenter->_lipsyncValidationPanel->activeSelf());
    EXPECT_EQ(toggle->GetComponentInChildren<engine::Text>(true)->text(), "DEBUG ON");

    ASSERT_TRUE(world.ReachOffer("UC 1A"));
    EXPECT_EQ(world.Buttons(), (std::vector<std::string>{"UC 1A", "UC 1B", "UC 1C"})) << "project order";
    // The play is finished in full because an unfinished one would submit nothing anyway. The log
    // line checked below shows that the submission was reached and declined.
    ASSERT_TRUE(world.PlayTo("UC 1A") && world.PlayTo("GZC 2A") && world.PlayToEnd());
    world.driver.Step(3);
    EXPECT_TRUE(world.Waiting().empty());
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Log, "records not submitted"));
}
#endif

// Without the developer tools the builder adds no hidden switch, validation panel or dashboard.
TEST(SessionRoleplayPanels, TheBuilderWithoutTheToolsAddsNoneOfThem)
{
    PanelsWorld world;
    // The scene is built directly with the tools argument false instead of through Load, so this
    // check also runs in a build that has the developer tools.
    world.driver.LoadScene(RoleplayV3Scene::kSceneName,
                           [](engine::Scene&) { RoleplayV3Scene::Build({}, false); });
    world.driver.Step();
    auto* presenter = engine::FindObjectOfType<RoleplayPresenterV2>(true);
    ASSERT_NE(presenter, nullptr);
    EXPECT_FALSE(presenter->_secretButton);
    EXPECT_FALSE(presenter->_gameStartPanelDebugLipsyncButton);
    EXPECT_FALSE(presenter->_lipsyncValidationPanel);
    // Looking up the paths as well as the presenter's references also catches an object that was
    // built but not wired up.
    EXPECT_EQ(world.driver.Find("Canvas/LipsyncValidationPanel"), nullptr);
    EXPECT_EQ(world.driver.Find("Canvas/Header/SecretButton"), nullptr);
}

} // namespace
