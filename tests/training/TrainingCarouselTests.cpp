// The Training panel against the local backend: the whole app signs in, the session loads the
// pilot module, and the carousel builds from what the backend answers.
#include "engine/SceneManager.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Toggle.h"
#include "minigames/MiniGamePresenterV2.h"
#include "model/badges/BadgesModel.h"
#include "model/records/MissionItemModel.h"
#include "model/records/TrainingModuleData.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/scenes/ScenesManager.h"
#include "tests/training/TrainingWorld.h"
#include "training/EpisodeGamesPresenter.h"
#include "training/EpisodePresenterV2.h"
#include "training/missions/MissionItemPresenterV3.h"
#include "training/ports/IMissionDetailPresenter.h"

#include <gtest/gtest.h>

using platform::PlayerPrefs;
using training_test::json;
using training_test::TrainingWorld;

namespace {

engine::ScrollSnap* Snap(TrainingPresenterV2* training)
{
    return training->_episodeHorizontalScrollSnap.Get();
}

// The page marks shown under the carousel, with their labels.
std::vector<std::string> ShownPageMarks(engine::testing::UiDriver& ui, TrainingPresenterV2* training)
{
    // Hidden marks stay children of the root, so counting children would overstate the pages. A
    // mark counts when it is active in the hierarchy and carries a Toggle; a missing root gives an
    // empty list.
    std::vector<std::string> labels;
    auto* root = training->_episodePaginationRoot.Get();
    for (int i = 0; root && i < root->childCount(); ++i) {
        auto* mark = root->GetChild(i)->gameObject();
        if (mark->activeInHierarchy() && mark->GetComponent<engine::Toggle>())
            labels.push_back(ui.TextOf(mark));
    }
    return labels;
}

std::vector<std::string> TileNames(TrainingPresenterV2* training)
{
    // The names keep the order of CurrentOptionalGames, so the comparisons in the tests check the
    // order of the tiles as well as their content.
    std::vector<std::string> names;
    for (auto* tile : training->CurrentOptionalGames())
        names.push_back(tile->_gameName->text());
    return names;
}

bool SeasonHeaderShown(engine::testing::UiDriver& ui, TrainingPresenterV2* training)
{
    // Both headers are tested, so a moment when both are visible or both are faded out gives
    // false. False alone therefore does not prove that the episode header shows.
    return ui.AlphaOf(training->_seasonHeaderName->gameObject()) > 0.5f &&
           ui.AlphaOf(training->_episodeHeaderName->gameObject()) < 0.5f;
}

} // namespace

// Season One has three sessions and two missions, so indices 0 to 2 are episode cards and 3 and 4
// are mission cards, five pages in all. The test then follows one page turn and a change to a
// module that must be downloaded first, which reuses the same page marks.
TEST(TrainingCarousel, PagesAreTheSessionsThenTheMissionsWithOnePageMarkEach)
{
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr) << "the carousel was never built";
    engine::testing::UiDriver ui{*world.driver};

    ASSERT_EQ(training->CurrentTrainingModuleData()->DatabaseId, TrainingWorld::kSeasonOne);
    EXPECT_EQ(training->PageCount(), 5);
    ASSERT_EQ(Snap(training)->pageCount(), 5);
    auto pages = Snap(training)->pages();
    EXPECT_NE(pages[0]->GetComponent<EpisodePresenterV2>(), nullptr);
    EXPECT_NE(pages[2]->GetComponent<EpisodePresenterV2>(), nullptr);
    ASSERT_NE(pages[3]->GetComponent<MissionItemPresenterV3>(), nullptr);
    EXPECT_EQ(ui.TextOf(pages[3]), "First calls");
    EXPECT_EQ(ui.TextOf(pages[4]), "Follow ups");
    EXPECT_EQ(ShownPageMarks(ui, training), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // Every mission after the first is locked while the first is not completed.
    const auto& missions = training->CurrentTrainingModuleData()->MissionsModel->listMissionModel;
    ASSERT_EQ(missions.size(), 2u);
    // Compared with the first mission's own state instead of a fixed value, so the rule is checked
    // whichever way the backend's progress has it. The lock mark on page 4 must agree with the
    // same flag.
    EXPECT_EQ(missions[1]->IsLocked, !missions[0]->Completed);
    EXPECT_EQ(pages[4]->GetComponent<MissionItemPresenterV3>()->_lockedMark->activeSelf(),
              missions[1]->IsLocked);
    EXPECT_EQ(ui.TextOf(pages[1]), "Episode 2") << "the card's button reads its episode number";

    // A tap on a page mark turns the carousel, and the page is remembered.
    auto* mark = training->_episodePaginationRoot->GetChild(3)->gameObject();
    // Marks are labelled from 1 but indexed from 0, so child 3 is the mark that reads "4" and
    // leads to page 3, the first mission.
    ASSERT_TRUE(ui.Tap(mark));
    world.Settle(5);
    EXPECT_EQ(Snap(training)->CurrentPage(), 3);
    // The fallback of -1 is no valid page, so a key that was never written fails the check.
    EXPECT_EQ(PlayerPrefs::GetInt("RecentEpisodeCarouselIndex", -1), 3);

    // Season Two from the programme list: not downloaded, so through the loading screen, then back
    // to a carousel of two pages whose surplus marks are hidden, not destroyed.
    world.Navigation()->OpenPanel(Category::Program, false);
    engine::GameObject* row = nullptr;
    // The list fills some time after the panel opens. The condition stores what it finds in row,
    // so the row that ended the wait is the one tapped below.
    ASSERT_TRUE(world.RunUntil([&] { return (row = ui.FindByLabel("Season Two")) != nullptr; }, 10));
    ASSERT_TRUE(world.WaitUntilTappable());
    ASSERT_TRUE(ui.Tap(row));
    // Read straight after the tap, with no time passed, because the loading panel is a passing
    // stage and gives way to Training once the module is there.
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "LoadingModule");
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Created content alone is not enough, since Season One's carousel had already been
            // built. The module id tells the new build from the old one, and the null check must
            // come before that id is read.
            return training->IsCreatedContent() && training->CurrentTrainingModuleData() &&
                   training->CurrentTrainingModuleData()->DatabaseId == TrainingWorld::kSeasonTwo;
        },
        20));
    world.Settle(10);
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "Training");
    EXPECT_EQ(Snap(training)->pageCount(), 2);
    EXPECT_EQ(ShownPageMarks(ui, training), (std::vector<std::string>{"1", "2"}));
    // Five marks were made for Season One; two are shown now and the other three remain as
    // inactive children.
    EXPECT_EQ(training->_episodePaginationRoot->childCount(), 5);
}

// Each case starts a fresh world with its own stored values. A stored episode of 0 or more wins
// over the stored page: episode 1 with page 3 starts on page 1. With -1 or -2 the stored page is
// used under the module header, so page 3 or 4 is kept.
TEST(TrainingCarousel, TheStartPageFollowsTheRememberedPlace)
{
    struct Case {
        const char* name;
        // An empty optional leaves the key unwritten, which is a different start from a stored
        // value of 0 or -1.
        std::optional<int> recentEpisode;
        std::optional<int> recentPage;
        int page;
        bool seasonView;
        std::vector<std::string> tiles;
    };
    const Case cases[] = {
        {"nothing remembered", std::nullopt, std::nullopt, 0, true, {}},
        {"the stored episode", 1, 3, 1, false, {"Tone check"}},
        {"the stored page under the module header", -1, 3, 3, true, {}},
        {"after the episode back button", -2, 4, 4, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainingWorld world;
        // The values must be in place before the run, because the first build of the carousel
        // reads them to choose its page.
        if (c.recentEpisode)
            PlayerPrefs::SetInt("RecentEpisode", *c.recentEpisode);
        if (c.recentPage)
            PlayerPrefs::SetInt("RecentEpisodeCarouselIndex", *c.recentPage);
        auto* training = world.RunToTraining();
        ASSERT_NE(training, nullptr);
        engine::testing::UiDriver ui{*world.driver};
        EXPECT_EQ(Snap(training)->CurrentPage(), c.page);
        EXPECT_EQ(SeasonHeaderShown(ui, training), c.seasonView);
        if (c.seasonView) {
            EXPECT_EQ(ui.TextOf(training->_seasonHeaderName->gameObject()), "Season One");
            // Falling back to 0 keeps a missing key from passing as -1. In the last case the
            // stored -2 has to be replaced by -1 for this to hold.
            EXPECT_EQ(PlayerPrefs::GetInt("RecentEpisode", 0), -1) << "the module header view is remembered";
        } else {
            EXPECT_EQ(ui.TextOf(training->_episodeHeaderName->gameObject()), "Episode 2");
        }
        // Under the module header no tiles are expected; episode 1 brings its one game, "Tone
        // check".
        EXPECT_EQ(TileNames(training), c.tiles);
    }
}

TEST(TrainingCarousel, ChoosingTheDownloadedModuleStartsAtTheNearestIncompleteEpisode)
{
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};
    // The start on page 0 is asserted so that page 1 at the end can come only from the later
    // choice, not from where the carousel already stood.
    ASSERT_EQ(Snap(training)->CurrentPage(), 0);

    world.Navigation()->OpenPanel(Category::Program, false);
    engine::GameObject* row = nullptr;
    ASSERT_TRUE(world.RunUntil([&] { return (row = ui.FindByLabel("Season One")) != nullptr; }, 10));
    ASSERT_TRUE(world.WaitUntilTappable());
    ASSERT_TRUE(ui.Tap(row));
    // Downloaded already: straight to Training, with automatic selection.
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "Training");
    // Set by choosing a module in the list. It makes the carousel look for an incomplete episode
    // where it would otherwise keep its page, and here moves it from 0 to 1.
    EXPECT_TRUE(world.Navigation()->AutoSelectEpisode);
    world.Settle(10);
    EXPECT_EQ(Snap(training)->CurrentPage(), 1) << "the first session is completed, the second is not";
    EXPECT_EQ(PlayerPrefs::GetInt("RecentEpisodeCarouselIndex", -1), 1);
}

// The stored episode and the one held in memory are made to differ, 0 against 2, before the scene
// reloads. Ending on page 2 with "Episode 3" in the header shows which of them decides.
TEST(TrainingCarousel, TheInMemoryEpisodeWinsWhenMainComesBack)
{
    TrainingWorld world;
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    engine::testing::UiDriver ui{*world.driver};

    // Turned to the third card, its episode button shows that episode, sliding in.
    ASSERT_TRUE(ui.Tap(training->_episodePaginationRoot->GetChild(2)->gameObject()));
    world.Settle(30);
    // Fetched after the carousel has had time to turn, so the tap on its button goes to the card
    // that is now in view. Index 2 is the third card, hence "Episode 3" in the header and 2 in the
    // stored value.
    auto* card = training->EpisodeCard(2);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(ui.Tap(card->_episodeButton->gameObject()));
    world.Settle(40);
    EXPECT_EQ(ui.TextOf(training->_episodeHeaderName->gameObject()), "Episode 3");
    EXPECT_EQ(TileNames(training), (std::vector<std::string>{"Closers"}));
    EXPECT_EQ(PlayerPrefs::GetInt("RecentEpisode", -1), 2);

    // An activity ends and "Main" loads again; the stored episode says otherwise.
    PlayerPrefs::SetInt("RecentEpisode", 0);
    engine::SceneManager::LoadScene("Main");
    // The reload replaces the scene's objects, so the earlier presenter pointer must not be used
    // again; this assignment takes the new one.
    training = world.WaitForCarousel();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(Snap(training)->CurrentPage(), 2);
    EXPECT_EQ(ui.TextOf(training->_episodeHeaderName->gameObject()), "Episode 3");
}

// The first half follows the flag from the local progress through the request to the backend's
// stored copy. The second half enters the panel again and expects the alert alone, with no further
// update sent.
TEST(TrainingCarousel, TheFirstVisitOpensTheCoachMarkAndSendsTheBriefFlagOnce)
{
    TrainingWorld world;
    auto* training = world.RunToTrainingAfterLoad();
    ASSERT_NE(training, nullptr);
    world.Settle(30);

    EXPECT_TRUE(training->_guidelinesCoachMark->activeSelf());
    EXPECT_TRUE(training->IsShowingBriefCoachMark());
    EXPECT_TRUE(world.Core()->FindModuleProgressById(TrainingWorld::kSeasonOne)->IsModuleBriefShowed);
    // Other progress updates may go to the same address, so the bodies are searched for one that
    // has both the module id and the flag. The fallbacks, -1 and false, keep a body without those
    // fields from matching.
    bool sent = false;
    for (const auto& body : world.Bodies("PUT", "/v2/UserModuleProcesses/UpdateModuleProcess"))
        sent = sent || (body.value("moduleId", -1LL) == TrainingWorld::kSeasonOne &&
                        body.value("isModuleBriefShowed", false));
    EXPECT_TRUE(sent) << "the brief flag goes to the backend";
    // A request that was sent could still have been refused, so the backend's own record is read
    // too.
    EXPECT_EQ(world.ServerModuleProgress(TrainingWorld::kSeasonOne).value("IsModuleBriefShowed", false),
              true);
    EXPECT_FALSE(training->_alertSeasonGuidelineToolTip->activeSelf());

    // Later visits of the module header show only the alerts.
    training->_guidelinesCoachMark->SetActive(false);
    // Hiding the object does not tell the presenter that the visit is over; this call does. Both
    // are done before the panel is left.
    training->CloseGuidelinesCoachMark();
    // Makes the guideline alert due, so that the next entry has something to show in place of the
    // coach mark.
    world.Core()->CurrentTrainingModule()->SetIsShowAlertTheGuidelinesToolTip(1);
    // Drops the first visit's request. Without this the empty check at the end would count it.
    world.server.ClearRequests();
    // Going to another panel and back is what makes a new entry.
    world.Navigation()->OpenPanel("Library");
    world.Navigation()->OpenPanel("Training");
    world.Settle(10);
    EXPECT_FALSE(training->_guidelinesCoachMark->activeSelf());
    EXPECT_TRUE(training->_alertSeasonGuidelineToolTip->activeSelf());
    EXPECT_TRUE(world.server.Requests("PUT", "/v2/UserModuleProcesses/UpdateModuleProcess").empty());
}

TEST(TrainingCarousel, ABriefAlreadyShownOpensNoCoachMark)
{
    TrainingWorld world;
    json tree = TrainingWorld::Progress();
    // ModuleProgressOf gives access into the tree itself, so this edits the local copy. The
    // backend sees nothing until SetProgress, which therefore has to follow the edit and come
    // before the run.
    world.ModuleProgressOf(tree, TrainingWorld::kSeasonOne)["IsModuleBriefShowed"] = true;
    world.SetProgress(tree);
    auto* training = world.RunToTraining();
    ASSERT_NE(training, nullptr);
    world.Settle(10);
    EXPECT_FALSE(training->_guidelinesCoachMark->activeSelf());
    EXPECT_FALSE(training->IsShowingBriefCoachMark());
}

// The cases vary one condition at a time. A passed game brings the first survey, and a completed
// module adds the second after it. With nothing passed, a badge notice due or no badges, neither
// is offered.
TEST(TrainingCarousel, SurveysAreOfferedOnceEachUnderTheirConditions)
{
    struct Case {
        const char* name;
        bool anyPassed;
        bool moduleCompleted;
        bool badges;
        bool badgeNoticeDue;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"a passed game", true, false, true, false, {"https://forms.example/pre"}},
        {"nothing passed", false, false, true, false, {}},
        {"the module completed",
         true,
         true,
         true,
         false,
         {"https://forms.example/pre", "https://forms.example/post"}},
        {"a badge notice due", true, true, true, true, {}},
        {"no badges", true, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainingWorld world{c.badges, true};
        json tree = TrainingWorld::Progress();
        auto& module = world.ModuleProgressOf(tree, TrainingWorld::kSeasonOne);
        // The standard progress already has a passed game in the first session. This takes it
        // away, so the case has nothing passed at all.
        if (!c.anyPassed)
            module["SessionProgresses"][0]["GameProgresses"][0]["ProgressStatus"] = 1;
        if (c.moduleCompleted)
            module["ProgressStatus"] = 2;
        world.SetProgress(tree);
        // A badge unlocked meanwhile: the carousel's own badge refresh finds it, and its notice
        // is due when the surveys are considered.
        world.onLoaded = [&] {
            if (c.badgeNoticeDue)
                world.badges.SetUnlocks(
                    world.backend->TraineeId(),
                    json::array({{{"BadgeId", 1}, {"BadgeView", 0}, {"BadgeStatus", 1}, {"UnlockTier", 1}}}));
        };
        std::vector<std::string> offered;
        engine::Connection connection;
        // Subscribing as the run starts catches offers made on the very first entry too. The
        // connection and the list live outside the callback because events arrive long after it
        // has returned.
        world.onRunStarted = [&] {
            connection = PersistentService::Instance()->OnRequestSubmitSurveyEvent.Connect(
                [&](SurveyModel survey) { offered.push_back(survey.FormUrl); });
        };
        auto* training = world.RunToTrainingAfterLoad();
        ASSERT_NE(training, nullptr);
        // The catalogue loads in the background; the check runs on the entries after it.
        if (c.badges) {
            ASSERT_TRUE(world.RunUntil(
                [&] { return !PersistentService::Instance()->GetBadgesModel()->Badges.empty(); }));
        }
        world.Settle(30);
        // Once the notice has shown, a later entry may offer them: the entry it was due on did not.
        const int entries = c.badgeNoticeDue ? 0 : 2;
        // Two more entries follow the first. As each address is expected once, a survey offered
        // again on any of them would make the list too long and fail the comparison.
        for (int entry = 0; entry < entries; ++entry) {
            world.Navigation()->OpenPanel("Library");
            world.Navigation()->OpenPanel("Training");
            world.Settle(30);
        }
        EXPECT_EQ(offered, c.offered);
        // Each offer is marked on the module's process before it shows.
        const bool pre = !c.offered.empty();
        const bool post = c.offered.size() == 2;
        // Gives the updates time to reach the backend, whose copy is compared below along with the
        // local one.
        world.Settle(30);
        auto* local = world.Core()->FindModuleProgressById(TrainingWorld::kSeasonOne);
        EXPECT_EQ(local->IsModulePreSurveyShowed, pre);
        EXPECT_EQ(local->IsModulePostSurveyShowed, post);
        auto server = world.ServerModuleProgress(TrainingWorld::kSeasonOne);
        EXPECT_EQ(server.value("IsModulePreSurveyShowed", false), pre);
        EXPECT_EQ(server.value("IsModulePostSurveyShowed", false), post);
    }
}

TEST(TrainingCarousel, AFailedProgressRefreshHoldsTheBuildUntilItsRetry)
{
    TrainingWorld world;
    std::vector<std::function<void()>> retries;
    engine::Connection connection;
    // The app opens on Library, so the entry to Training is made by the test itself, after the
    // fault is in place.
    platform::PlayerPrefs::SetString("RecentPanel", "Library");
    world.StartRun();
    connection = PersistentService::Instance()->OnDownloadErrorEvent.Connect(
        [&](std::function<void()> retry) { retries.push_back(std::move(retry)); });
    world.server.InjectFault("GET", "/v3/UserProgress/Progress",
                             devserver::Fault{.status = 500, .times = -1});
    ASSERT_TRUE(world.RunUntilScene("Main", 20));
    world.Settle(60);
    world.Navigation()->OpenPanel("Training");
    auto* training = engine::FindObjectOfType<TrainingPresenterV2>();
    ASSERT_NE(training, nullptr);
    // Refreshes during the load may have reported errors already. Counting from here makes the
    // wait end on an error that arrives after Training was opened.
    const size_t before = retries.size();
    ASSERT_TRUE(world.RunUntil([&] { return retries.size() > before; }, 20));
    world.Settle(10);
    EXPECT_FALSE(training->IsCreatedContent()) << "nothing shows until the refresh succeeds";
    EXPECT_TRUE(training->_trainingDumpBackground->activeSelf()) << "the cover stays";

    world.server.ClearFaults();
    // The last callback belongs to the latest failure. The fault is removed first, so the repeated
    // request can succeed and let the build go on.
    retries.back()();
    ASSERT_TRUE(world.RunUntil([&] { return training->IsCreatedContent(); }, 20));
    EXPECT_EQ(Snap(training)->pageCount(), 5);
    EXPECT_FALSE(training->_trainingDumpBackground->activeSelf());
}

// Three closings are played: the first mission still open, then completed, then with another panel
// in front. The first two must each cause exactly one fetch and the last none.
TEST(TrainingCarousel, ClosingATaskPageRefreshesTheMissionsWhileShown)
{
    TrainingWorld world;
    auto* training = world.RunToTrainingAfterLoad();
    ASSERT_NE(training, nullptr);
    world.Settle(30);
    // This reference and the card below are taken once and read after each refresh. The test thus
    // relies on a refresh updating the module data and the cards in place, not replacing them.
    auto& missions = training->CurrentTrainingModuleData()->MissionsModel->listMissionModel;
    auto* page = Snap(training)->pages()[4]->GetComponent<MissionItemPresenterV3>();
    // The steps have to keep this order: the backend's answer is set and the fetches are counted
    // before the event is raised. An ASSERT that fails in here leaves the lambda but not the test,
    // which goes on with its own checks.
    auto closeTaskPage = [&](bool firstCompleted) {
        auto tree = TrainingWorld::Progress();
        tree["MissionsProgress"][0]["Completed"] = firstCompleted;
        // The name changes along with the flag, so the later check shows that the refresh brings
        // over more than the completion state.
        tree["MissionsProgress"][0]["Name"] = firstCompleted ? "First calls, done" : "First calls";
        world.SetProgress(tree);
        const size_t fetches = world.server.Requests("GET", "/v3/UserProgress/Progress").size();
        PersistentService::Instance()->OnWebViewClosed.Raise();
        // No time passes between the event and this check, so the indicator has to start within
        // the event's own handling.
        EXPECT_TRUE(LoadingIndicatorPresenter::Instance()->IsPlaying());
        ASSERT_TRUE(world.RunUntil([] { return !LoadingIndicatorPresenter::Instance()->IsPlaying(); }, 10));
        EXPECT_EQ(world.server.Requests("GET", "/v3/UserProgress/Progress").size(), fetches + 1);
    };

    // The backend says the first mission is still open: the second stays locked.
    closeTaskPage(false);
    EXPECT_FALSE(missions[0]->Completed);
    EXPECT_TRUE(missions[1]->IsLocked);
    EXPECT_TRUE(page->_lockedMark->activeSelf());

    // The first mission was completed on the page that closes now; the answer brings it.
    closeTaskPage(true);
    EXPECT_TRUE(missions[0]->Completed);
    EXPECT_EQ(missions[0]->Name, "First calls, done");
    EXPECT_FALSE(missions[1]->IsLocked);
    EXPECT_FALSE(page->_lockedMark->activeSelf());

    // Not shown, the carousel leaves it to the screen that is.
    const size_t fetches = world.server.Requests("GET", "/v3/UserProgress/Progress").size();
    world.Navigation()->OpenPanel("Library");
    PersistentService::Instance()->OnWebViewClosed.Raise();
    world.Settle(10);
    EXPECT_EQ(world.server.Requests("GET", "/v3/UserProgress/Progress").size(), fetches);
}

// The indicator covers the whole sequence: it starts with the refresh, stays through the failure
// and stops after the retry succeeds.
TEST(TrainingCarousel, AFailedRefreshAfterATaskPageOffersTheRetryAndItsSuccessFreesTheScreen)
{
    TrainingWorld world;
    auto* training = world.RunToTrainingAfterLoad();
    ASSERT_NE(training, nullptr);
    world.Settle(30);
    std::vector<std::function<void()>> retries;
    // Connected after the load has settled, so the list holds errors from the refresh under test
    // and the count of one at the end is meaningful.
    engine::Connection connection = PersistentService::Instance()->OnDownloadErrorEvent.Connect(
        [&](std::function<void()> retry) { retries.push_back(std::move(retry)); });
    world.server.InjectFault("GET", "/v3/UserProgress/Progress",
                             devserver::Fault{.status = 500, .times = -1});

    PersistentService::Instance()->OnWebViewClosed.Raise();
    ASSERT_TRUE(world.RunUntil([&] { return !retries.empty(); }, 20));
    EXPECT_TRUE(LoadingIndicatorPresenter::Instance()->IsPlaying()) << "held until the refresh comes back";

    world.server.ClearFaults();
    retries.back()();
    ASSERT_TRUE(world.RunUntil([] { return !LoadingIndicatorPresenter::Instance()->IsPlaying(); }, 20));
    // Still one entry: the retry succeeded without reporting a second error.
    EXPECT_EQ(retries.size(), 1u);
}

TEST(TrainingCarousel, TheCarouselGoingAwayWhileItsRefreshAfterATaskPageRunsStopsTheIndicator)
{
    TrainingWorld world;
    auto* training = world.RunToTrainingAfterLoad();
    ASSERT_NE(training, nullptr);
    world.Settle(30);
    // The delay keeps the answer outstanding while the carousel is destroyed. With an immediate
    // answer the refresh could finish first and stop the indicator in the ordinary way.
    world.server.InjectFault("GET", "/v3/UserProgress/Progress",
                             devserver::Fault{.delaySeconds = 1, .times = -1});

    PersistentService::Instance()->OnWebViewClosed.Raise();
    // Asserted before the destruction, because an indicator that never started would let the final
    // check pass without proving anything.
    ASSERT_TRUE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    engine::Destroy(training->gameObject());
    world.Settle(3);
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying()) << "nothing is left to stop it";
}

namespace {

// Stands where the mission detail will be: notes what the carousel asks of it.
struct DetailProbe : engine::Component, IMissionDetailPresenter {
    std::vector<std::string> constructed;
    std::vector<SlideTransition> slides;
    int layouts{0};

    void Construct(TrainingPresenterV2*, std::shared_ptr<MissionItemModel> mission, engine::RectTransform*,
                   engine::Text*) override
    {
        // A null mission is noted as an empty name, so such a call still shows up in the list and
        // differs from no call at all.
        constructed.push_back(mission ? mission->Name : std::string());
    }
    void SlideMission(SlideTransition slideTransition) override { slides.push_back(slideTransition); }
    void ForceUpdateLayout() override { ++layouts; }
};

} // namespace

// The detail needs both a mission page and a completed introductory task. Page 3 follows the three
// sessions, so it is mission 0, "First calls". Page 4 fails on the task and page 1 on being an
// episode, and neither constructs a detail.
TEST(TrainingCarousel, BackFromAMissionRolePlayReopensItsDetailOnlyAfterTheIntroductoryTask)
{
    struct Case {
        const char* name;
        bool task0Completed;
        int page;
        std::vector<std::string> detail;
    };
    const Case cases[] = {
        {"a mission page, the introductory task done", true, 3, {"First calls"}},
        {"a mission page, the introductory task not done", false, 4, {}},
        {"an episode page", true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainingWorld world;
        // The result is checked but not kept, since the reload below replaces this presenter.
        ASSERT_NE(world.RunToTraining(), nullptr);
        // Set in memory after the first load, so it is this value that the rebuilt carousel finds.
        world.Core()->Task0()->Completed = c.task0Completed;
        PlayerPrefs::SetInt("RecentEpisodeCarouselIndex", c.page);
        ScenesManager::Instance()->JustPlayedRoleplayMission = true;

        // The conversation scene ends and "Main" comes back.
        engine::SceneManager::LoadScene("Main");
        auto* training = engine::FindObjectOfType<TrainingPresenterV2>(true);
        ASSERT_NE(training, nullptr);
        // The probe has to be in place between the scene load and the end of the build, because
        // the build is what asks for the detail. Added after WaitForCarousel, it would miss the
        // calls.
        auto* probe = training->gameObject()->AddComponent<DetailProbe>();
        training->_missionDetailPresenter = probe;
        training = world.WaitForCarousel();
        ASSERT_NE(training, nullptr);
        // The flag is used up in every case, even where no detail opens, so a later return to the
        // carousel does not act on it again.
        EXPECT_FALSE(ScenesManager::Instance()->JustPlayedRoleplayMission);
        EXPECT_EQ(Snap(training)->CurrentPage(), c.page);
        EXPECT_EQ(probe->constructed, c.detail);
        if (!c.detail.empty()) {
            ASSERT_FALSE(probe->slides.empty());
            // The first slide is None: the detail is put in place without a transition when it is
            // reopened.
            EXPECT_EQ(probe->slides.front(), SlideTransition::None);
        }
    }
}
