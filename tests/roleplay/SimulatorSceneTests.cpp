// The simulator: the single-customer conversation under the objective panel, graded for the
// result screen only, reporting the session's 3D role-play game.
#include "minigames/frame/HowToPlayPageProgress.h"
#include "model/records/TrainingSessionData.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "roleplay/RoleplayScoreSummaryModel.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "tests/roleplay/SingleCustomerWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace single_customer_test;

namespace {

// Sets up a play in which the session holds a 3D role-play game ahead of the single-customer game
// that is actually played, with an analytics helper reporting to a recording SDK. Each test loads
// the scene, taps through the presenter's buttons, then reads three outcomes: panel state, records
// waiting for upload, and logged events. The game played and the game reported can therefore
// differ, which the analytics tests depend on.
struct SimulatorWorld : SingleCustomerWorld {
    explicit SimulatorWorld(bool withSimsGame = true) : SingleCustomerWorld(FourMenus())
    {
        auto* services = engine::GameObject::Create("Services");
        services->AddComponent<AnalyticsServiceHelper>();
        // Keeps the helper's object alive across scene changes, so it is still there to report
        // once the scene under test is loaded.
        engine::DontDestroyOnLoad(services);
        // The session's 3D role-play game, beside the single-customer one.
        sims->ContentfulId = "p-sim3d";
        sims->GameType = GameTypeDefine::Simulation3D;
        auto training = std::make_shared<TrainingSessionData>();
        // With false the session holds only the played game, leaving the analytics no role-play
        // entry to find.
        if (withSimsGame)
            training->Games.push_back(sims);
        training->Games.push_back(game);
        session->GetCoreGameModel()->SetCurrentTrainingSession(training);
    }
    // Returns the properties of the matching custom events in call order. An event that was not
    // logged gives an empty list, so the size doubles as a count.
    std::vector<nlohmann::json> Events(const std::string& name) const
    {
        std::vector<nlohmann::json> out;
        for (auto& call : sdk.CallsOf("LogCustomEvent"))
            if (call["name"] == name)
                out.push_back(call["properties"]);
        return out;
    }
    // Members are built before the constructor body runs, so the SDK already exists when the
    // helper component is added.
    platform::AnalyticsSdk sdk{device.folder().string() + "/analytics", "key"};
    std::shared_ptr<GameData> sims{std::make_shared<GameData>()};
};

// An empty reference counts as inactive. Reading the hierarchy state means a panel under a
// switched-off parent is inactive too.
bool Active(const engine::Ref<engine::GameObject>& go)
{
    return go && go->activeInHierarchy();
}

} // namespace

TEST(SimulatorScene, TheObjectivePanelComesFirstOverTheRunningConversation)
{
    SimulatorWorld world;
    world.Load(true);
    auto* presenter = world.simulatorPresenter;
    ASSERT_TRUE(presenter);
    EXPECT_TRUE(Active(presenter->_gameStartPanel));
    EXPECT_TRUE(world.runtime->IsConversationActive());
    // How to play: three pages, then back to the objective; let's go clears both away.
    ASSERT_TRUE(world.TapWhenFree(presenter->_gameStartHowToPlayButton->gameObject()));
    EXPECT_FALSE(Active(presenter->_gameStartPanel));
    EXPECT_TRUE(Active(presenter->_howToPlayPanel));
    // Two taps go from page 1 to page 3; the third tap, on the last page, closes the pages instead
    // of turning one.
    for (int page = 1; page <= 2; ++page)
        ASSERT_TRUE(world.TapWhenFree(presenter->_howToPlayNextButton->gameObject()));
    EXPECT_EQ(presenter->HowToPlayPage()->PageNum, HowToPlayNumberOfPage::Page3);
    ASSERT_TRUE(world.TapWhenFree(presenter->_howToPlayNextButton->gameObject()));
    EXPECT_TRUE(Active(presenter->_gameStartPanel));
    EXPECT_FALSE(Active(presenter->_howToPlayPanel));
    ASSERT_TRUE(world.TapWhenFree(presenter->_gameStartLetGoButton->gameObject()));
    EXPECT_FALSE(Active(presenter->_gameStartPanel));
    EXPECT_TRUE(world.Continue()) << "the conversation is there under it";
}

TEST(SimulatorScene, APlayIsGradedForTheResultScreenOnlyAndReportsTheSessionsRoleplay)
{
    SimulatorWorld world;
    world.Load(true);
    ASSERT_TRUE(world.TapWhenFree(world.simulatorPresenter->_gameStartLetGoButton->gameObject()));
    ASSERT_TRUE(world.Play({"UC 1A", "UC 2B", "UC 3C", "UC 4A"}));
    world.driver.Advance(2);
    // The picks earn 2 + 1 + 0 + 2 = 5 of 8 points, which is 62.5 percent.
    EXPECT_FLOAT_EQ(world.simulatorPresenter->PercentComplete(), 62.5f);
    EXPECT_TRUE(world.Waiting().empty()) << "no records";
    EXPECT_EQ(world.Result()->GameFeedbacks().at(0).feedbacks.size(), 4u);
    EXPECT_TRUE(Active(world.simulatorPresenter->_resultPassSimsPanel));
    EXPECT_FALSE(world.Result()->_overallScorePopup) << "no score popup waits for an upload";
    auto viewed = world.Events("mini_game_result_screen_viewed");
    ASSERT_EQ(viewed.size(), 1u);
    // The event carries a whole number: 62.5 is reported as 62, not 63.
    EXPECT_EQ(viewed[0]["score"], 62);
    // The id and name come from the session's 3D game, although the score was earned in the
    // single-customer one.
    EXPECT_EQ(viewed[0]["contentful_entry_id_or_url"], "p-sim3d");
    EXPECT_EQ(viewed[0]["name"], "Simulation3D");
    EXPECT_EQ(world.Events("game_screen_viewed").size(), 1u);
    EXPECT_EQ(world.Events("mini_game_started").size(), 1u);
}

TEST(SimulatorScene, WithoutASessionRoleplayTheAnalyticsTakeTheCurrentGame)
{
    SimulatorWorld world(false);
    world.Load(true);
    auto started = world.Events("mini_game_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["contentful_entry_id_or_url"], "p-sim1");
}

TEST(SimulatorScene, QuitAndContinueLeaveForMainWithoutSubmitting)
{
    for (bool quit : {true, false}) {
        SimulatorWorld world;
        world.Load(true);
        std::vector<std::string> loaded;
        // Connected after Load, so the scene under test is not among the names collected.
        auto loads =
            engine::SceneManager::sceneLoaded().Connect([&](engine::Scene* scene, engine::LoadSceneMode) {
                if (scene)
                    loaded.push_back(scene->name());
            });
        auto* presenter = world.simulatorPresenter;
        ASSERT_TRUE(world.TapWhenFree(presenter->_gameStartLetGoButton->gameObject()));
        // Quitting goes through the pause panel with nothing answered; the other way out plays all
        // four menus and leaves from the result screen.
        if (quit) {
            ASSERT_TRUE(world.TapWhenFree(presenter->_closeButton->gameObject()));
            ASSERT_TRUE(world.TapWhenFree(presenter->_gamePauseQuitButton->gameObject()));
        } else {
            ASSERT_TRUE(world.Play({"UC 1A", "UC 2A", "UC 3A", "UC 4A"}));
            ASSERT_TRUE(world.TapWhenFree(presenter->_feedbackContinueButton->gameObject()));
        }
        world.driver.Step(2);
        // Comparing the whole list also rules out a second load of Main or a stop at another
        // scene.
        EXPECT_EQ(loaded, std::vector<std::string>{"Main"}) << quit;
        EXPECT_TRUE(world.Waiting().empty());
    }
}
