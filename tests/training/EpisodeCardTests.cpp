// Episode cards, the banner, the header and their launches, against the local backend.
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "model/records/TrainingModuleData.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "tests/training/TrainingWorld.h"
#include "training/CarouselExpandMenuPresenter.h"
#include "training/EpisodeBannerPresenter.h"
#include "training/EpisodeGamesPresenter.h"
#include "training/EpisodePresenterV2.h"
#include "training/TrainingHeaderPresenter.h"

#include <gtest/gtest.h>

using platform::PlayerPrefs;
using training_test::TrainingWorld;

namespace {

// Gives an empty string while no scene is active, so a condition that waits for a scene name can
// call it at any moment of a load.
std::string ActiveScene()
{
    auto* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

bool Shown(const engine::Ref<engine::Button>& button)
{
    return button && button->gameObject()->activeInHierarchy();
}

// Needs an open panel: the current panel is used without a null check.
std::string PanelName(TrainingWorld& world)
{
    return world.Navigation()->currentPanel()->panelName;
}

} // namespace

TEST(EpisodeCards, APassedRolePlayShowsItsTierAndOpensTheNextEpisode)
{
    TrainingWorld world;
    // Stored before the run, since the carousel reads it to decide which episode is open when it
    // appears.
    PlayerPrefs::SetInt("RecentEpisode", 0);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};

    auto* first = training->EpisodeCard(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->_episodeTitle->text(), "Opening call");
    EXPECT_EQ(first->_episodeDescription->text(), "Meet your first customer");
    EXPECT_EQ(first->_episodeCoreSkills->text(), "\u2022 Rapport\n\u2022 Listening\n")
        << "three entries at most, a repeated skill once";
    EXPECT_FALSE(Shown(first->_roleplayQuickplayButton));
    EXPECT_TRUE(Shown(first->_roleplayQuickreplayButton));
    EXPECT_EQ(first->_percentScoreText->text(), "85%");
    EXPECT_TRUE(first->_iconAward->gameObject()->activeInHierarchy());
    EXPECT_EQ(first->_iconAward->sprite()->name(), "badge_gold");
    auto* second = training->EpisodeCard(1);
    EXPECT_TRUE(Shown(second->_roleplayQuickplayButton)) << "an unplayed role-play keeps the quick-play look";
    EXPECT_FALSE(second->_percentScoreText->gameObject()->activeInHierarchy());

    // The banner of the shown episode: passed, so try again with the replay picture.
    auto* banner = training->GetEpisodeBannerPresenter();
    // This presenter is kept through the test. After the step to episode 2 the same object must
    // show "Discovery" and its play button, so it is refilled, not replaced.
    EXPECT_EQ(banner->_topBannerRoleplayName->text(), "Opening call");
    EXPECT_TRUE(Shown(banner->_topBannerTryAgainButton));
    EXPECT_FALSE(Shown(banner->_topBannerPlayRoleplayButton));
    EXPECT_EQ(banner->_topBannerTryAgainButton->gameObject()->GetComponent<engine::Image>()->sprite()->name(),
              "banner_replay");
    EXPECT_EQ(banner->_percentScoreText->text(), "85%");

    // Only a passed role-play before the last session gets the next-episode button.
    EXPECT_NE(training->EpisodeGames(0)->NextEpisodeButton(), nullptr);
    EXPECT_EQ(training->EpisodeGames(1)->NextEpisodeButton(), nullptr);
    EXPECT_EQ(training->EpisodeGames(2)->NextEpisodeButton(), nullptr);
    ASSERT_TRUE(ui.Tap(training->EpisodeGames(0)
                           ->NextEpisodeButton()
                           ->GetComponentInChildren<engine::Button>()
                           ->gameObject()));
    world.Settle(5);
    EXPECT_EQ(ui.TextOf(training->_episodeHeaderName->gameObject()), "Episode 2");
    EXPECT_EQ(banner->_topBannerRoleplayName->text(), "Discovery");
    EXPECT_TRUE(Shown(banner->_topBannerPlayRoleplayButton));
}

TEST(EpisodeCards, TheLastSessionNeverOffersANextEpisode)
{
    TrainingWorld world;
    auto tree = TrainingWorld::Progress();
    // A reference into the tree, so the loop below changes the tree that is then handed to the
    // world. A copy would leave the progress as it was.
    auto& module = world.ModuleProgressOf(tree, TrainingWorld::kSeasonOne);
    for (auto& session : module["SessionProgresses"])
        session["GameProgresses"][0]["ProgressStatus"] = 2;
    // Has to come before the run to the training panel, which builds its episodes from this
    // progress. With each session's first game at status 2, only its place as the last one can
    // keep the third session from offering a next episode.
    world.SetProgress(tree);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    EXPECT_NE(training->EpisodeGames(0)->NextEpisodeButton(), nullptr);
    EXPECT_NE(training->EpisodeGames(1)->NextEpisodeButton(), nullptr);
    EXPECT_EQ(training->EpisodeGames(2)->NextEpisodeButton(), nullptr);
}

TEST(EpisodeCards, ARolePlayLaunchesAQuarterSecondAfterTheTapAndRemembersTheEpisode)
{
    TrainingWorld world;
    PlayerPrefs::SetInt("RecentEpisode", 0);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    // Seen from the third page, then launched from the first card.
    ASSERT_TRUE(ui.Tap(training->_episodePaginationRoot->GetChild(0)->gameObject()));
    world.Settle(30);
    auto* card = training->EpisodeCard(0);
    auto rolePlay = world.Core()->FindGameDataById(1000);
    ASSERT_NE(rolePlay, nullptr);
    // Overwritten with another page just before the tap, so the 0 found at the end can only have
    // been stored by the launch.
    PlayerPrefs::SetInt("RecentEpisode", 2);

    ASSERT_TRUE(ui.Tap(card->_roleplayQuickreplayButton->gameObject()));
    EXPECT_TRUE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    // 0.15 s is short of the quarter second and the scene must still be "Main"; the next 0.15 s
    // make 0.3 s, after which the launch is under way and the scene needs some more frames to
    // load.
    world.driver->Advance(0.15);
    EXPECT_EQ(ActiveScene(), "Main");
    world.driver->Advance(0.15);
    ASSERT_TRUE(world.RunUntil([] { return ActiveScene() == "RoleplayV3"; }, 2));
    // Compares the objects, not just their ids: the launch must select the very game record that
    // the core handed out above.
    EXPECT_EQ(world.Core()->CurrentGameData(), rolePlay);
    EXPECT_EQ(world.Core()->CurrentTrainingSession()->DatabaseId, 100);
    EXPECT_EQ(PlayerPrefs::GetInt("RecentEpisode", -1), 0) << "the carousel reopens this episode afterwards";
}

TEST(TrainingHeader, TheMenuButtonFollowsTheProgrammeType)
{
    struct Case {
        uint8_t programType;
        const char* panel;
    };
    // The programme list comes last: entering it the first time leaves no current module.
    const Case cases[] = {{2, "Training"}, {0, "MorePackage"}, {1, "Program"}};
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    auto* header = training->GetComponent<TrainingHeaderPresenter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // The type is changed on the running session, and the panel is opened again for each case
        // because the case before may have ended on another one.
        world.Core()->GetCompanyData()->ProgramType = c.programType;
        // A new build constructs the header again; its buttons stay wired once.
        header->Construct({}, {});
        world.Navigation()->OpenPanel("Training");
        world.Settle(5);
        // A tap during a panel change would not arrive, so the test waits until the screen takes
        // touches again.
        ASSERT_TRUE(world.WaitUntilTappable());
        ASSERT_TRUE(ui.Tap(header->_hamburgerButton->gameObject()));
        EXPECT_EQ(PanelName(world), c.panel);
    }
}

TEST(TrainingHeader, OnItsOwnItRaisesItsButtonsAndKeepsItsMenu)
{
    // No panel and no session: the header knows neither and only tells what was pressed.
    engine::testing::TestDriver driver;
    auto* root = engine::GameObject::Create("Header");
    // Inactive while the buttons and the menu are assigned, so the header finds them all set when
    // it is activated.
    root->SetActive(false);
    auto* header = root->AddComponent<TrainingHeaderPresenter>();
    auto button = [root](const char* name) {
        return engine::GameObject::Create(name, root->transform())->AddComponent<engine::Button>();
    };
    header->_episodeHeaderBackButton = button("EpisodeBack");
    header->_missionBackButton = button("MissionBack");
    header->_hamburgerButton = button("Menu");
    header->_guidelinesButton = button("Guides");
    auto* menu = engine::GameObject::Create("ExpandMenu", root->transform());
    header->_expandMenuPresenter = menu->AddComponent<CarouselExpandMenuPresenter>();
    // Starts closed, which makes the first press of the guides button open it and the second close
    // it again.
    menu->SetActive(false);
    root->SetActive(true);
    header->Construct({}, {});

    std::vector<std::string> raised;
    engine::Connection back = header->episodeBack().Connect([&] { raised.push_back("back"); });
    engine::Connection missionBack = header->missionBack().Connect([&] { raised.push_back("mission back"); });
    engine::Connection opened = header->menuOpened().Connect([&](auto) { raised.push_back("menu"); });
    header->_episodeHeaderBackButton->Press();
    header->_missionBackButton->Press();
    // An unknown programme type has no menu to lead to.
    header->_hamburgerButton->Press();
    // The menu button was pressed as well, and had its handler run, "menu" would stand third in
    // this list.
    EXPECT_EQ(raised, (std::vector<std::string>{"back", "mission back"}));
    header->_guidelinesButton->Press();
    EXPECT_TRUE(menu->activeSelf());
    header->_guidelinesButton->Press();
    EXPECT_FALSE(menu->activeSelf());
}

TEST(TrainingHeader, TheGuidesLeadToTheGuidelinesAndClearAPendingAlert)
{
    struct Case {
        int alert;
        int after;
    };
    // Only 1 is a pending alert, and opening the guides turns it into 2. The values -1 and 2 must
    // come through unchanged, so the header may not simply store 2 on each visit.
    const Case cases[] = {{1, 2}, {-1, -1}, {2, 2}};
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    auto* header = training->GetComponent<TrainingHeaderPresenter>();
    auto module = world.Core()->CurrentTrainingModule();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        module->SetIsShowAlertTheGuidelinesToolTip(c.alert);
        world.Navigation()->OpenPanel("Training");
        world.Settle(5);
        ASSERT_TRUE(world.WaitUntilTappable());
        // Two taps are needed: the first opens the expand menu, and the menu's own button then
        // leads to the panel.
        ASSERT_TRUE(ui.Tap(header->_seasonGuidelinesButton->gameObject()));
        auto* menu = header->_expandMenuPresenter.Get();
        ASSERT_TRUE(menu->gameObject()->activeInHierarchy()) << "the guides button opens the menu";
        ASSERT_TRUE(ui.Tap(menu->_guidesButton->gameObject()));
        // Which panel opens depends on the guidelines version the core holds, so the expected name
        // is worked out from it and not written down.
        const bool guidelines =
            world.Core()->currentGuidelinesVersion == model::CoreGameModel::GuidelinesVersion::Guidelines;
        EXPECT_EQ(PanelName(world), guidelines ? "Guidelines" : "Briefs");
        EXPECT_FALSE(menu->gameObject()->activeSelf()) << "the menu closes";
        EXPECT_EQ(module->IsShowAlertTheGuidelinesToolTip(), c.after);
    }
}

TEST(TrainingHeader, TheEpisodeBackButtonShowsTheModuleHeaderNextTime)
{
    TrainingWorld world;
    PlayerPrefs::SetInt("RecentEpisode", 1);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    auto* header = training->GetComponent<TrainingHeaderPresenter>();
    ASSERT_TRUE(ui.Tap(header->_episodeHeaderBackButton->gameObject()));
    world.Settle(40);
    // -2 is stored in place of an episode index. The default here is 0, so the check fails if the
    // key was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("RecentEpisode", 0), -2);
    EXPECT_GT(ui.AlphaOf(training->_seasonHeaderName->gameObject()), 0.5f);
    // An empty list passes too; otherwise the first tile must have faded to almost nothing.
    EXPECT_TRUE(training->CurrentOptionalGames().empty() ||
                ui.AlphaOf(training->CurrentOptionalGames()[0]->gameObject()) < 0.01f)
        << "the game list slid away";

    // Loading the scene again replaces the panel, so the old pointer must not be used any more and
    // is taken anew from the carousel. The stored -2 is what makes the module header appear this
    // time.
    engine::SceneManager::LoadScene("Main");
    training = world.WaitForCarousel();
    ASSERT_NE(training, nullptr);
    EXPECT_GT(ui.AlphaOf(training->_seasonHeaderName->gameObject()), 0.5f);
}

TEST(EpisodeCards, AnotherEpisodesCardTappedWhileAnEpisodeIsOpenShowsOnlyItsGames)
{
    TrainingWorld world;
    PlayerPrefs::SetInt("RecentEpisode", 0);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    // Asks the presenter for its games at each call. An episode without games gives false, which
    // is why the first episode is required to give true before its later false can mean anything.
    auto tileTakesTouches = [&](int episode) {
        auto games = training->EpisodeGames(episode)->Games();
        return !games.empty() && ui.IsInteractable(games[0]->_minigameButton->gameObject());
    };
    ASSERT_TRUE(tileTakesTouches(0));
    ASSERT_FALSE(tileTakesTouches(1));

    // The carousel turned to the next page while episode 1 is open, and its card tapped.
    training->_episodeHorizontalScrollSnap->JumpToScreen(1);
    world.Settle(5);
    ASSERT_TRUE(ui.Tap(training->EpisodeCard(1)->_episodeButton->gameObject()));
    world.Settle(40);
    EXPECT_EQ(ui.TextOf(training->_episodeHeaderName->gameObject()), "Episode 2");
    EXPECT_TRUE(tileTakesTouches(1));
    EXPECT_FALSE(tileTakesTouches(0)) << "the first episode's games leave with it";
    const auto tiles = training->CurrentOptionalGames();
    ASSERT_FALSE(tiles.empty());
    // The list must start with the very tile of the second episode, so no tile of the first may
    // stand before it.
    EXPECT_EQ(tiles[0], training->EpisodeGames(1)->Games()[0]);
}
