// Launching from the carousel and waiting on the module loading screen, against the local backend.
#include "engine/SceneManager.h"
#include "minigames/MiniGamePresenterV2.h"
#include "model/records/TrainingModuleData.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "tests/training/TrainingWorld.h"
#include "training/EpisodeGamesPresenter.h"
#include "training/LoadingModulePresenter.h"
#include "training/ProgramContentPresenter.h"
#include "training/ProgramItemPresenter.h"
#include "training/SeasonItemPresenter.h"

#include <gtest/gtest.h>

using platform::PlayerPrefs;
using training_test::TrainingWorld;

namespace {

// Follows a trainee from a carousel tile into a game, and from the loading screen or the program
// list to the next panel. TrainingWorld brings the app to the Training panel; progress and
// preferences the app should start with are set before that, faults for a single download after
// it. A module load is started through PersistentService first and the LoadingModule panel opened
// next, which then reacts to the model's progress and to the end of the load. Results are read
// from navigation, the core model and the requests the backend received.
bool IndicatorPlaying()
{
    auto* indicator = LoadingIndicatorPresenter::Instance();
    return indicator && indicator->IsPlaying();
}

// An empty name stands for no active scene, so the function can be polled during a scene change.
std::string ActiveScene()
{
    auto* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

} // namespace

// The tap locks the tile and shows the indicator at once, but the game becomes current and its
// scene loads only after a short delay. The checks on both sides of that delay fix this order.
TEST(GameTile, ATapShowsTheIndicatorThenLoadsTheKindsSceneWithTheGameCurrent)
{
    TrainingWorld world;
    // Set before the app runs, because it decides which episode the carousel opens on: 0 leads to
    // "Openers quiz" here, 1 to "Tone check" in the next test.
    PlayerPrefs::SetInt("RecentEpisode", 0);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    auto tiles = training->CurrentOptionalGames();
    ASSERT_EQ(tiles.size(), 1u);
    auto* tile = tiles[0];
    EXPECT_EQ(tile->_gameName->text(), "Openers quiz");
    EXPECT_EQ(tile->_scoreText->text(), "40");
    EXPECT_TRUE(tile->_scoreText->gameObject()->activeInHierarchy());
    // Kept so that the same object can be compared before and after the launch, not just its id.
    auto game = tile->TrainingGameData();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(IndicatorPlaying());

    ASSERT_TRUE(ui.Tap(tile->_minigameButton->gameObject()));
    EXPECT_TRUE(IndicatorPlaying()) << "the full-screen indicator comes at the tap";
    EXPECT_FALSE(tile->_minigameButton->interactable()) << "one tap, one load";
    // 0.2 s after the tap the launch is still held back: the scene is "Main" and the tapped game
    // is not yet the current one.
    world.driver->Advance(0.2);
    EXPECT_EQ(ActiveScene(), "Main");
    EXPECT_NE(world.Core()->CurrentGameData(), game);

    world.driver->Advance(0.15);
    ASSERT_TRUE(world.RunUntil([] { return ActiveScene() == "MultipleChoiceText"; }, 2));
    EXPECT_EQ(world.Core()->CurrentGameData(), game);
    EXPECT_EQ(world.Core()->CurrentTrainingModule()->DatabaseId, TrainingWorld::kSeasonOne)
        << "the tile leaves the current module as the carousel set it";
}

// Score and percent sign are separate objects, so both have to be hidden. The button stays usable,
// since a game without a score can still be started.
TEST(GameTile, AnUnplayedTileHidesItsScore)
{
    TrainingWorld world;
    PlayerPrefs::SetInt("RecentEpisode", 1);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    auto tiles = training->CurrentOptionalGames();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->_gameName->text(), "Tone check");
    EXPECT_FALSE(tiles[0]->_scoreText->gameObject()->activeInHierarchy());
    EXPECT_FALSE(tiles[0]->_percentSymbol->gameObject()->activeInHierarchy());
    EXPECT_TRUE(tiles[0]->_minigameButton->interactable());
}

TEST(ModuleLoading, TheBarFollowsTheDownloadAndTheScreenGoesOnToTraining)
{
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    // The loading screen has not been opened yet, so the search has to include inactive objects.
    auto* loading = engine::FindObjectOfType<LoadingModulePresenter>(true);
    ASSERT_NE(loading, nullptr);

    auto core = world.Core();
    auto seasonTwo = core->FindModuleById(TrainingWorld::kSeasonTwo);
    ASSERT_NE(seasonTwo, nullptr);
    // A precondition of the test: for a module already downloaded the screen goes on at once, and
    // the bar would never be seen waiting.
    ASSERT_FALSE(seasonTwo->DownloadContentDone);
    // The archive answers only after a while, so the screen is seen waiting.
    world.server.InjectFault("GET", std::string("/content/en-US/S2.zip"),
                             devserver::Fault{.delaySeconds = 0.5});
    PersistentService::Instance()->LoadTrainingModule(seasonTwo);
    world.Navigation()->OpenPanel(Category::LoadingModule, false);
    EXPECT_EQ(loading->_loadingBarImage->fillAmount(), 0);
    // Shows that opening the panel connected a listener. Without one, the Emit below would reach
    // nobody.
    ASSERT_GE(core->DownloadModuleProgress().size(), 1u);
    // Emitted by hand to give the bar a known value, independent of how far the real download has
    // come.
    core->DownloadModuleProgress().Emit(0.4f);
    EXPECT_FLOAT_EQ(loading->_loadingBarImage->fillAmount(), 0.4f);

    ASSERT_TRUE(
        world.RunUntil([&] { return world.Navigation()->currentPanel()->panelName == "Training"; }, 20));
    EXPECT_TRUE(seasonTwo->DownloadContentDone);
    EXPECT_FLOAT_EQ(loading->_loadingBarImage->fillAmount(), 1.0f);
    EXPECT_TRUE(world.Navigation()->AutoSelectEpisode);

    // The model outlives the screen: its progress callback must not reach a screen that is gone.
    engine::SceneManager::LoadScene("Main");
    // The old scene's objects go away during these steps. The Emit after it has no expectation of
    // its own: the test passes if the call returns without touching the former screen.
    world.Settle(2);
    core->DownloadModuleProgress().Emit(0.7f);
}

// The module's progress says the trailer has not been played, so the loading screen hands over to
// the trailer step instead of going to Training itself. What that step reports is read from the
// posted bodies.
TEST(ModuleLoading, ATrailerNotYetPlayedComesFirst)
{
    TrainingWorld world;
    auto tree = TrainingWorld::Progress();
    // ModuleProgressOf gives access into the tree, so the assignment changes the tree itself,
    // which is then served before the app starts.
    world.ModuleProgressOf(tree, TrainingWorld::kSeasonTwo)["IsModuleTrailerPlayed"] = false;
    world.SetProgress(tree);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    auto core = world.Core();
    PersistentService::Instance()->LoadTrainingModule(core->FindModuleById(TrainingWorld::kSeasonTwo));
    world.Navigation()->OpenPanel(Category::LoadingModule, false);
    ASSERT_TRUE(
        world.RunUntil([&] { return world.Navigation()->currentPanel()->panelName != "LoadingModule"; }, 20));
    // Season Two has no trailer in the cache: the trailer screen goes on to Training at once and
    // tells the backend the trailer was not played.
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "Training");
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // The defaults keep incomplete bodies from passing: a missing id becomes -1 and
            // matches no module, and a missing flag counts as true. The first body for Season Two
            // decides.
            for (const auto& body : world.Bodies("POST", "/v2/UserModuleProcesses/AddModuleProcess"))
                if (body.value("moduleId", -1LL) == TrainingWorld::kSeasonTwo)
                    return body.value("isModuleTrailerPlayed", true) == false;
            return false;
        },
        10));
}

// A waiting quick-play id takes the place of the usual move to Training. The id is announced once,
// while the panel opens, and the loading screen stays current because the game is expected to take
// over.
TEST(ModuleLoading, AWaitingQuickPlayGameGoesFirst)
{
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    auto* session = PersistentService::Instance();
    session->SetQuickPlayableGameId(1001);
    std::vector<int64_t> played;
    auto connection = session->OnPlayQuickPlayableGame.Connect([&](int64_t id) { played.push_back(id); });
    // Season One is downloaded: the screen goes on at once.
    world.Navigation()->OpenPanel(Category::LoadingModule, false);
    EXPECT_EQ(played, (std::vector<int64_t>{1001}));
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "LoadingModule");
}

// Compares the list with the sample data: order of the seasons, share of progress, and a mission
// bar only where a season has missions. It then checks that the way back from Training reuses the
// list.
TEST(ProgramList, ModulesInOrderWithTheirSessionAndMissionBars)
{
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    world.Navigation()->OpenPanel(Category::Program, false);
    auto* program = engine::FindObjectOfType<ProgramContentPresenter>();
    ASSERT_NE(program, nullptr);
    // The items appear some time after the panel opens, so the list is waited for before it is
    // read.
    ASSERT_TRUE(world.RunUntil([&] { return !program->ProgramItems().empty(); }, 10));
    EXPECT_EQ(world.Core()->CurrentTrainingModule(), nullptr)
        << "the list is entered without a current module";
    auto items = program->ProgramItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->_nameLabel->text(), "Sales Foundations");
    auto rows = items[0]->SeasonItems();
    ASSERT_EQ(rows.size(), 2u);
    // The backend lists Season Two first; the list follows the sort order.
    EXPECT_EQ(rows[0]->_seasonNameLabel->text(), "Season One");
    EXPECT_EQ(rows[1]->_seasonNameLabel->text(), "Season Two");
    EXPECT_NEAR(rows[0]->_seasonProgress->fillAmount(), 1.0f / 3, 1e-5);
    ASSERT_TRUE(rows[0]->_missionProgress->gameObject()->activeSelf());
    // One of Season One's two missions is done, 1 / 2 = 0.5. A bare prefix test on "S1" would also
    // catch S11_1 and shift the ratio.
    EXPECT_FLOAT_EQ(rows[0]->_missionProgress->fillAmount(), 0.5f)
        << "S1_1 of S1_1 and S1_2; S11_1 is not S1's";
    EXPECT_FLOAT_EQ(rows[1]->_seasonProgress->fillAmount(), 0);
    EXPECT_FALSE(rows[1]->_missionProgress->gameObject()->activeSelf()) << "no missions, no mission bar";
    EXPECT_EQ(rows[0]->_seasonProgress->color(), items[0]->ThemeBackgound()->color());

    // Without a current module the Training panel sends the trainee back to the list, which is
    // kept as it is.
    world.Navigation()->OpenPanel("Training");
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "Program");
    world.Settle(5);
    // Compares the item pointers, so a rebuilt list with equal contents would fail.
    EXPECT_EQ(program->ProgramItems(), items);
}

// The backend fails one progress request, and the loading screen stays open while a retry callback
// is offered. Running that callback repeats the load, which then succeeds and leads to Training.
TEST(ModuleLoading, AFailedProgressRefreshOffersARetryInsteadOfWaitingForGood)
{
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    std::vector<std::function<void()>> retries;
    auto connection = PersistentService::Instance()->OnDownloadErrorEvent.Connect(
        [&](std::function<void()> retry) { retries.push_back(std::move(retry)); });
    // Injected after Training is reached, so nothing during the start can use it up. With times =
    // 1 the first request gets the 500 and the retry is answered normally.
    world.server.InjectFault("GET", "/v3/UserProgress/Progress", devserver::Fault{.status = 500, .times = 1});
    PersistentService::Instance()->LoadTrainingModule(
        world.Core()->FindModuleById(TrainingWorld::kSeasonTwo));
    world.Navigation()->OpenPanel(Category::LoadingModule, false);
    ASSERT_TRUE(world.RunUntil([&] { return !retries.empty(); }, 20));
    // Extra time after the error shows that the screen really waits for the retry and does not
    // move on by itself.
    world.Settle(10);
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "LoadingModule");

    retries.back()();
    ASSERT_TRUE(
        world.RunUntil([&] { return world.Navigation()->currentPanel()->panelName == "Training"; }, 20));
}
