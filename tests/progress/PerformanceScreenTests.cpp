/*
 * Runs the whole performance screen in a simulated world with its own backend, navigation and
 * clock. A test opens the screen with chosen statistics and badges, then taps buttons, raises
 * session events or changes the model, and lets time pass before it looks at the result. The
 * session service is the shared state that links the parts: screen, badge strip, alert marks and
 * score popup all react to its events and models. Any wait is a bounded run of simulated time, so
 * a step that never happens fails its test instead of hanging it.
 */
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "model/performance/PerformanceModel.h"
#include "progress/badges/BadgeItemDetailPresenterV3.h"
#include "progress/badges/BadgeItemPresenterV2.h"
#include "progress/badges/BadgePerformancePresenter.h"
#include "progress/performance/PerformanceAlertPresenterV3.h"
#include "progress/performance/PerformanceCategoryScoreItemPresenterV3.h"
#include "progress/performance/PerformanceDayOfWeekStatusPresenterV2.h"
#include "progress/performance/PerformanceOverallScorePopupPresenterV3.h"
#include "progress/performance/PerformanceOverallScorePresenterV3.h"
#include "progress/performance/PerformancePlayTodayGameAlertPresenterV3.h"
#include "progress/ports/IRolePlayFeedbackSheen.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/scenes/ScenesManager.h"
#include "tests/progress/PerformanceWorld.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using performance_test::PerformanceWorld;

// Goes through the interface driver like a finger on the screen, so a button that cannot be
// reached fails here, named by its object. The failure does not stop the test.
void Tap(PerformanceWorld& world, engine::GameObject* go)
{
    EXPECT_TRUE(engine::testing::UiDriver(*world.driver).Tap(go)) << go->name();
}

class PerformanceScreen : public ::testing::Test {
protected:
    // Each test gets a new world, so badges, progress and requests of one test do not reach the
    // next.
    PerformanceWorld world;
};

TEST_F(PerformanceScreen, FillsRankCompletionRowsAndTheWeekAndUncovers)
{
    auto* screen = world.OpenPerformance(PerformanceWorld::Statistics());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->_rankNumber->text(), "3");
    EXPECT_EQ(screen->_totalUserText->text(), "of 12 trainees");
    // The statistics hold 72.5 percent. The text rounds it to 73, while the bar keeps the exact
    // value.
    EXPECT_EQ(screen->_overallCompletionValue->text(), "73%");
    EXPECT_FLOAT_EQ(screen->_overallCompletionProgress->fillAmount(), 0.725f);
    EXPECT_EQ(screen->_missionCompletionValue->text(), "0%");
    EXPECT_EQ(screen->_groupAverage->text(), "Group average: 50%");
    // The category without skills gets no row.
    ASSERT_EQ(screen->OverallPerformanceItems().size(), 1u);
    auto* row = screen->OverallPerformanceItems()[0]->GetComponent<PerformanceCategoryScoreItemPresenterV3>();
    EXPECT_EQ(row->_categoryName->text(), "Opening");
    EXPECT_FALSE(screen->_performanceDumpBackground->activeSelf());
    EXPECT_FALSE(screen->_performanceLockedPopup->activeSelf());
    EXPECT_TRUE(screen->_playGameTodayButton->gameObject()->activeSelf());
    // The two quick play buttons lead to different games; the tests further down start each of
    // them and expect these numbers again.
    EXPECT_EQ(screen->TodayGameId(), 1001);
    EXPECT_EQ(screen->IncreaseScoreGameId(), 1101);
    EXPECT_TRUE(world.Navigation()->PerformanceButton->interactable());
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    // No activity summary yet: every day not played, today's slot today.
    const int today =
        platform::DateTime{engine::Time::LocalNowTicks(), platform::DateTimeKind::Local}.DayOfWeek();
    // The slot index is compared directly with the day number of the engine's local clock, so the
    // test holds on whatever day it runs.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(screen->DaySlots()[i]->CurrentLook(),
                  static_cast<int>(i) == today ? PerformanceDayOfWeekStatusPresenterV2::Look::Today
                                               : PerformanceDayOfWeekStatusPresenterV2::Look::NotPlayed)
            << i;

    struct Rank {
        double top;
        bool topShown;
        const char* text;
    };
    // Up to and including 50 the rank counts from the top, above it from the bottom, as 100 minus
    // the value. Fractions are cut off, but never below 1: 12.9 gives 12, 50.5 leaves 49.5 and
    // gives 49, and both 0.2 and the 0.4 left from 99.6 give 1.
    for (const Rank& r :
         {Rank{50.0, true, "Top 50%"}, Rank{50.5, false, "Bottom 49%"}, Rank{99.6, false, "Bottom 1%"},
          Rank{0.2, true, "Top 1%"}, Rank{12.9, true, "Top 12%"}}) {
        screen->FillRankingData(r.top, 3, 12);
        auto* shown = r.topShown ? screen->_topPercentageText.Get() : screen->_bottomPercentageText.Get();
        auto* hidden = r.topShown ? screen->_bottomPercentageText.Get() : screen->_topPercentageText.Get();
        // Exactly one of the two labels may be active. The rows switch between them on the same
        // screen, so a label left on from the row before is caught.
        EXPECT_TRUE(shown->gameObject()->activeSelf()) << r.top;
        EXPECT_FALSE(hidden->gameObject()->activeSelf()) << r.top;
        EXPECT_EQ(shown->text(), r.text);
    }

    // The pages and the info popup, as the trainee taps them.
    Tap(world, screen->_overallScoreInfoButtons[0]->gameObject());
    world.Settle(2);
    EXPECT_TRUE(screen->_performanceOverallScoreInfoPopup->activeSelf());
    Tap(world,
        screen->_performanceOverallScoreInfoPopup->GetComponentInChildren<engine::Button>()->gameObject());
    world.Settle(2);
    EXPECT_FALSE(screen->_performanceOverallScoreInfoPopup->activeSelf());
    Tap(world, screen->_overallScoreButtons[0]->gameObject());
    world.Settle(2);
    // Both pages stay in the tree, and the one in front is the later sibling. So the test compares
    // their order and not their active flags.
    EXPECT_GT(screen->_performanceOverallView->GetSiblingIndex(),
              screen->_performanceMyStatsView->GetSiblingIndex());
    Tap(world, screen->_overallScoreBackButton->gameObject());
    world.Settle(2);
    EXPECT_GT(screen->_performanceMyStatsView->GetSiblingIndex(),
              screen->_performanceOverallView->GetSiblingIndex());
}

TEST_F(PerformanceScreen, NoGamesHideTheQuickPlayButtonsAndLeavingWhileLoadingUncoversNothingStuck)
{
    json statistics = PerformanceWorld::Statistics();
    // A game number of 0 stands for no game to offer, and the button that would start it is
    // hidden.
    statistics["Overall"]["GamePlayTodayId"] = 0;
    statistics["Overall"]["LowestScoreGameId"] = 0;
    auto* screen = world.OpenPerformance(statistics);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->_playGameTodayButton->gameObject()->activeSelf());
    for (const auto& button : screen->_increaseScoreButtons)
        EXPECT_FALSE(button->gameObject()->activeSelf());

    // Left at once after opening again: the refresh is dropped, the indicator stops.
    world.Navigation()->OpenPanel("Library");
    world.Settle(2);
    world.Navigation()->OpenPanel("Performance");
    // Nothing is run between opening the panel and this line, so the button is seen while the load
    // is still under way.
    EXPECT_FALSE(world.Navigation()->PerformanceButton->interactable()) << "disabled while it loads";
    world.Navigation()->OpenPanel("Library");
    // Long enough for an answer that is still on its way to arrive. It must then neither leave the
    // navigation button disabled nor add rows to a screen that is no longer open.
    world.Settle(5);
    EXPECT_TRUE(world.Navigation()->PerformanceButton->interactable());
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    EXPECT_TRUE(screen->OverallPerformanceItems().empty());
}

TEST_F(PerformanceScreen, TheBadgeStripSplitsSortedBadgesIntoThreeGroupsAndFollowsTheMarker)
{
    json catalogue = json::array();
    int id = 1;
    // The badges come in mixed order and are named after their order number, not their id: the
    // first one has id 1 and is called B5. A strip sorted by id or left unsorted would therefore
    // show the wrong names.
    for (int order : {5, 1, 3, 2, 4, 7, 6})
        catalogue.push_back(PerformanceWorld::Badge(id++, "progress", order, 0, "B" + std::to_string(order)));
    catalogue.push_back(PerformanceWorld::Badge(id, "application", 1, 0, "Not on the strip"));
    // Two badges changed since the trainee looked.
    json unlocks =
        json::array({PerformanceWorld::Unlock(1, 0, 0, 0, 2), PerformanceWorld::Unlock(2, 0, 0, 0, 2)});
    auto* screen = world.OpenPerformance(PerformanceWorld::Statistics(), catalogue, unlocks);
    ASSERT_NE(screen, nullptr);
    auto* strip = screen->_performanceBadgePresenter.Get();
    // Reads the tiles of one group from left to right and passes over children that are not badge
    // tiles.
    auto names = [](engine::RectTransform* group) {
        std::vector<std::string> found;
        for (int i = 0; i < group->childCount(); ++i)
            if (auto* tile = group->GetChild(i)->gameObject()->GetComponent<BadgeItemPresenterV2>())
                found.push_back(tile->GetBadgeData()->Name);
        return found;
    };
    // The first badge stands alone, the last two form the end group and the middle takes what
    // remains: 1, 4 and 2 of seven. The three badges further down leave the middle empty.
    EXPECT_EQ(names(strip->_performanceBadgesFirstPartParent.Get()), std::vector<std::string>{"B1"});
    EXPECT_EQ(names(strip->_performanceBadgesMiddlePartParent.Get()),
              (std::vector<std::string>{"B2", "B3", "B4", "B5"}));
    EXPECT_EQ(names(strip->_performanceBadgesLastPartParent.Get()), (std::vector<std::string>{"B6", "B7"}));
    ASSERT_EQ(strip->Cards().size(), 7u);

    // The tile showing B4 opens page 3 at once.
    BadgeItemPresenterV2* four = nullptr;
    for (const auto& tile : strip->Tiles())
        if (tile->GetBadgeData()->Name == "B4")
            four = tile.Get();
    ASSERT_NE(four, nullptr);
    four->GetComponent<engine::Button>()->Press(); // below the fold of the scrolling page
    world.Settle(2);
    EXPECT_TRUE(strip->_detailView->gameObject()->activeSelf());
    // Pages count from 0, so the fourth badge is on page 3, the same index as its card.
    EXPECT_EQ(strip->DetailPagedList()->CurrentPage(), 3);
    EXPECT_EQ(strip->Cards()[3]->GetBadgeData()->Name, "B4");
    Tap(world, strip->_badgesDetailCloseButton->gameObject());
    world.Settle(2);
    // Closing the details goes back to the performance panel itself and not to the panel before
    // it.
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "Performance");
    EXPECT_FALSE(strip->_detailView->gameObject()->activeSelf());

    // Two badges changed: the marker counts them; once seen elsewhere, it goes.
    auto* badges = PersistentService::Instance()->GetBadgesModel().get();
    // The marker takes its number from this list when it is told to refresh. Changing the list
    // alone does not move it, which is why a call or an event follows each change.
    badges->BadgesRecentHaveChanged = {badges->Badges[0], badges->Badges[1]};
    strip->OnShowPerformanceBadgeNotification();
    EXPECT_TRUE(strip->_unlockedBadgeNotification->activeSelf());
    EXPECT_EQ(strip->_numberRecentUnlockedBadge->text(), "2");
    badges->BadgesRecentHaveChanged.clear();
    PersistentService::Instance()->OnCloseNotificationNewBadgeAwarded.Raise();
    EXPECT_FALSE(strip->_unlockedBadgeNotification->activeSelf());

    // Three badges: one first, none in the middle, two last.
    strip->ClearExistBadgeItem();
    // Gives the old tiles a moment to go before the strip is filled again; the counts below take
    // in every tile still in a group.
    world.Settle(1);
    // The model's list is the source here, so which three badges these are does not matter; only
    // the group sizes are compared.
    model::BadgesModel::BadgeList three(badges->Badges.begin(), badges->Badges.begin() + 3);
    strip->Construct(three);
    EXPECT_EQ(names(strip->_performanceBadgesFirstPartParent.Get()).size(), 1u);
    EXPECT_TRUE(names(strip->_performanceBadgesMiddlePartParent.Get()).empty());
    EXPECT_EQ(names(strip->_performanceBadgesLastPartParent.Get()).size(), 2u);
    // None: the whole strip hides.
    strip->ClearExistBadgeItem();
    world.Settle(1);
    strip->Construct({});
    EXPECT_FALSE(strip->gameObject()->activeSelf());
}

TEST_F(PerformanceScreen, QuickPlayOfALoadedModuleUpdatesTheExistingProcessThenStartsTheGame)
{
    auto* screen = world.OpenPerformance(PerformanceWorld::Statistics());
    ASSERT_NE(screen, nullptr);
    // Opening the screen has already sent requests, and the list compared below must hold only
    // those of the quick play.
    world.server.ClearRequests();
    Tap(world, screen->_playGameTodayButton->gameObject());
    ASSERT_TRUE(world.RunUntilScene("MultipleChoiceText", 20)) << world.ActiveScene();
    // The start-up already created Season One's process: 400, then the update.
    EXPECT_EQ(world.ModuleProcessRequests(),
              (std::vector<std::string>{"POST /v2/UserModuleProcesses/AddModuleProcess",
                                        "PUT /v2/UserModuleProcesses/UpdateModuleProcess"}));
    auto core = PersistentService::Instance()->GetCoreGameModel();
    EXPECT_EQ(core->CurrentGameData()->DatabaseId, 1001);
    // The scene has changed, but the scenes manager still gives the performance screen as the
    // current panel.
    EXPECT_EQ(ScenesManager::Instance()->GetCurrentPanelName(), "Performance");
}

TEST_F(PerformanceScreen, QuickPlayOfAModuleNotLoadedGoesThroughTheLoadingPanel)
{
    auto* screen = world.OpenPerformance(PerformanceWorld::Statistics());
    ASSERT_NE(screen, nullptr);
    Tap(world, screen->_increaseScoreButtons[0]->gameObject());
    // The loading panel is only a stage on the way to the game, so it has to be caught before the
    // wait for the scene; afterwards it would be too late. There may be no current panel for a
    // moment, hence the null check.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            auto* panel = world.Navigation()->currentPanel();
            return panel && panel->panelName == "LoadingModule";
        },
        10));
    ASSERT_TRUE(world.RunUntilScene("RankingA", 30)) << world.ActiveScene();
    EXPECT_EQ(PersistentService::Instance()->GetCoreGameModel()->CurrentGameData()->DatabaseId, 1101);
    // The game is started by a listener that waits for the module to load. If it stayed
    // registered, the next raise of the event would start this game a second time.
    EXPECT_FALSE(PersistentService::Instance()->OnPlayQuickPlayableGame.HasListeners())
        << "played once, then gone";
}

TEST_F(PerformanceScreen, TheAlertMarksFollowTheirEvents)
{
    auto* screen = world.OpenPerformance(PerformanceWorld::Statistics());
    ASSERT_NE(screen, nullptr);
    auto* session = PersistentService::Instance();
    auto* mark = engine::FindObjectOfType<PerformanceAlertPresenterV3>();
    ASSERT_NE(mark, nullptr);
    // Two different events drive the same mark, and it does not add them up: the reminder turned
    // off hides it although a badge was just awarded.
    session->OnNewBadgeAwarded.Raise({std::make_shared<BadgeData>()});
    EXPECT_TRUE(mark->_alertButton->activeSelf());
    session->OnRemindPlayToDayGame.Raise(false);
    EXPECT_FALSE(mark->_alertButton->activeSelf()) << "the last event says";
    // On being enabled the mark looks at this list instead of waiting for an event, so it has to
    // be empty for the check below to mean anything.
    session->GetBadgesModel()->BadgesRecentHaveChanged.clear();
    mark->SetEnabled(false);
    // Raised while the mark is disabled, so it must be missed and must not be caught up on when
    // the mark comes back.
    session->OnRemindPlayToDayGame.Raise(true);
    mark->SetEnabled(true);
    EXPECT_FALSE(mark->_alertButton->activeSelf()) << "enabled with no changed badge";

    auto* today = screen->_playGameTodayButton->GetComponent<PerformancePlayTodayGameAlertPresenterV3>();
    ASSERT_NE(today, nullptr);
    session->OnRemindPlayToDayGame.Raise(true);
    session->OnRemindPlayToDayGame.Raise(false);
    // Unlike the mark above, this one ignores a later false: once reminded, the button stays
    // marked.
    EXPECT_TRUE(today->IsAlert());
    EXPECT_TRUE(today->_alertButton->activeSelf()) << "on for good";
}

// The role-play result screen as the popup sees it.
class FakeResultScreen : public engine::Component, public IRolePlayFeedbackSheen {
public:
    // Only counts the calls, which lets the popup test tell one sheen from none or several.
    void PlaySheenFX() override { ++sheens; }
    int sheens{0};
};

// Plain pointers to objects the engine owns; they are valid until the test destroys those objects.
// The exit button and the result screen are roots of their own, so hiding or destroying the popup
// leaves them in place.
struct ScorePopup {
    PerformanceOverallScorePopupPresenterV3* popup{nullptr};
    engine::Button* exit{nullptr};
    FakeResultScreen* result{nullptr};
};

// A popup with its dial on one object, as the result screen holds it.
ScorePopup MakeScorePopup()
{
    // The popup is returned inactive. The caller switches it on once the statistics are ready, so
    // it does not begin with half its references set.
    ScorePopup made;
    auto* root = engine::GameObject::CreateWith<engine::RectTransform>("OverallScorePopup");
    root->SetActive(false);
    auto* dial = root->AddComponent<PerformanceOverallScorePresenterV3>();
    for (const char* name : {"Score", "Attempted"})
        engine::GameObject::CreateWith<engine::RectTransform>(name, root->transform())
            ->AddComponent<engine::Image>();
    // Only the two graphs and the score text are assigned. The arrow, the label and the messages
    // stay empty, so the dial has to work without them here.
    dial->_overallScoreGraph = root->transform()->Find("Score")->gameObject()->GetComponent<engine::Image>();
    dial->_maxPossibleScoreAttempedScoreGraph =
        root->transform()->Find("Attempted")->gameObject()->GetComponent<engine::Image>();
    dial->_overallScoreText =
        engine::GameObject::CreateWith<engine::RectTransform>("ScoreText", root->transform())
            ->AddComponent<engine::Text>();
    // The animator has just the two triggers for the bounce and the hide, and no animation behind
    // them.
    auto* animator = root->AddComponent<engine::Animator>();
    for (const char* trigger : {"trigBounce", "trigHide"})
        animator->AddParameter(trigger, engine::Animator::ParameterType::Trigger);
    made.popup = root->AddComponent<PerformanceOverallScorePopupPresenterV3>();
    made.popup->_performanceOverallScore = dial;
    made.exit = engine::GameObject::CreateWith<engine::RectTransform>("Exit")->AddComponent<engine::Button>();
    made.popup->_btnExitFeedback = made.exit;
    made.result = engine::GameObject::Create("Result")->AddComponent<FakeResultScreen>();
    made.popup->_feedbackPresenter = made.result;
    return made;
}

TEST_F(PerformanceScreen, TheScorePopupZoomsOnlyForARiseAndTheSheenFollowsTheHighestScore)
{
    // The screen itself is not used further; opening it brings in the statistics and progress that
    // the popup compares with.
    ASSERT_NE(world.OpenPerformance(PerformanceWorld::Statistics()), nullptr);
    auto core = PersistentService::Instance()->GetCoreGameModel();
    // The popup is about the game being trained, so the current game decides whose highest score
    // is looked at.
    core->SetCurrentTrainingGame(core->FindGameDataById(1001)); // played at 40 so far

    struct Case {
        int newOverall;
        int newHighest;
        bool zoom;
        int sheens;
    };
    // Every row starts from an overall score of 140 and a highest score of 40. Equal or lower
    // overall scores do not zoom. 180 does, and the game's rise from 40 to 70 passes 60 and earns
    // the sheen; 190 zooms too, but 40 to 50 stays below the limit.
    for (const Case& c :
         {Case{140, 40, false, 0}, Case{0, 40, false, 0}, Case{180, 70, true, 1}, Case{190, 50, true, 0}}) {
        json statistics = PerformanceWorld::Statistics();
        statistics["Overall"]["OverallScore"] = c.newOverall;
        // The new values go to the backend and the old ones into the local models, so the popup
        // sees a difference only after it has fetched the statistics again.
        world.backend->performance().SetPerformance(world.backend->TraineeId(), statistics);
        json progress = training_test::TrainingWorld::Progress();
        progress["ProgramsInProgress"][0]["ModulesInProgress"][0]["SessionProgresses"][0]["GameProgresses"][1]
                ["HighestScore"] = c.newHighest;
        world.SetProgress(progress);
        // Each result screen starts from the statistics the trainee saw before the game.
        PersistentService::Instance()->GetPerformanceModel()->GetPerformanceDataV3()->Overall->OverallScore =
            140;
        core->FindGameProgressById(1001)->HighestScore = 40;

        ScorePopup made = MakeScorePopup();
        made.popup->gameObject()->SetActive(true);
        // Submitting the score starts the popup's work. The exit is locked at once, before any
        // answer has come, so the trainee cannot leave in between.
        PersistentService::Instance()->OnScoreSubmitted.Raise();
        EXPECT_FALSE(made.exit->interactable()) << c.newOverall;
        // A destination that is set means the new statistics have arrived; only from then on can
        // the popup know whether the score rose.
        ASSERT_TRUE(world.RunUntil([&] { return made.popup->DestPerformanceOverall() != nullptr; }, 10));
        if (!c.zoom) {
            world.Settle(2);
            EXPECT_TRUE(made.exit->interactable()) << "at once: " << c.newOverall;
            // The popup is active but scaled to zero, so the size is checked and not the active
            // flag.
            EXPECT_EQ(made.popup->transform()->localScale().x, 0) << "stays invisible";
            continue;
        }
        // Covers the zoom alone. At this point the rest of the sequence is still to come, so the
        // exit must still be locked.
        world.driver->Advance(0.6);
        EXPECT_FLOAT_EQ(made.popup->transform()->localScale().x, 1) << "zoomed in";
        EXPECT_FALSE(made.exit->interactable()) << "the exit waits for the whole sequence";
        // The count-up (1 s), the bounce, 3 s, the hide, 1 s more.
        world.driver->Advance(5.2);
        EXPECT_TRUE(made.exit->interactable()) << c.newOverall;
        EXPECT_EQ(made.result->sheens, c.sheens) << c.newOverall;
        // The popup and its result screen go before the next row builds its own pair, so they do
        // not answer the next submitted score as well.
        engine::Destroy(made.popup->gameObject());
        engine::Destroy(made.result->gameObject());
    }
}

} // namespace
