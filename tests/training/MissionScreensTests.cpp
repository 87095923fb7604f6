// The carousel's mission cards and detail, the five-missions grid and the Missions rows against the
// local backend, as the pilot trainee reaches them.
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/MissionItemModel.h"
#include "model/records/MissionsModel.h"
#include "model/records/TaskItemModel.h"
#include "model/records/TrainingModuleData.h"
#include "model/tasks/TasksModel.h"
#include "services/scenes/ScenesManager.h"
#include "tests/training/MissionsWorld.h"
#include "training/TrainingHeaderPresenter.h"
#include "training/TrainingPresenterV2.h"
#include "training/missions/CannotReplayMissionPopupPresenter.h"
#include "training/missions/MissionDetailPresenter.h"
#include "training/missions/MissionItemPresenterV3.h"
#include "training/missions/MissionProgress.h"
#include "training/missions/MissionsPresenter.h"
#include "training/missions/ReplayMissionPopupPresenter.h"
#include "training/missions/TaskItemPresenter.h"
#include "training/missions/TaskItemPresenterV2.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using missions_test::json;
using missions_test::MissionsWorld;

namespace {

// Drives the mission screens through whole sessions: a test builds a MissionsWorld, mostly runs it
// to Main, opens the carousel, the grid or the rows, and compares what they show after taps. Where
// progress changes, the backend is given the new state first; closing a page or coming back to
// Main then makes the screens read it. The Open helpers wait until a screen is filled and can be
// tapped, and the look helpers turn its rows or buttons into short strings. Objects found in a
// scene are used only until it is left, so the tests open the screens again after a conversation.
size_t LoadsOf(const std::string& scene)
{
    const auto& loads = engine::SceneManager::LoadRequests();
    return static_cast<size_t>(std::count(loads.begin(), loads.end(), scene));
}

// The task the last card or row opened, as the mission scene reads it.
std::shared_ptr<TaskItemModel> OpenedTask()
{
    return PersistentService::CurrentMissionData()->OpenedTask();
}

std::shared_ptr<model::CoreGameModel> Core()
{
    return PersistentService::Instance()->GetCoreGameModel();
}

// The pilot's progress answer with the second mission's third task done as well.
json ProgressWithThirdTaskDone(const MissionsWorld& world)
{
    // Edits a copy of the current answer and returns it. Nothing is served differently until the
    // caller hands the result to SetProgress.
    json tree = world.backend->progress().Progress(world.trainee);
    for (auto& mission : tree["MissionsProgress"])
        if (mission["ContentfulId"] == "mission-m2")
            mission["tasks"][2]["Completed"] = true;
    return tree;
}

// Plain pointers to objects of the Main scene, valid only while it is loaded. After a conversation
// the whole struct is filled again by OpenCarousel.
struct Carousel {
    TrainingPresenterV2* training{nullptr};
    std::vector<MissionItemPresenterV3*> cards;
    MissionDetailPresenter* detail{nullptr};
};

// Opens the training panel and collects its cards and detail. The checks in here are EXPECTs,
// since an ASSERT cannot be used in a function that returns a value; callers therefore assert the
// number of cards before they index them.
Carousel OpenCarousel(MissionsWorld& world)
{
    Carousel c;
    world.Navigation()->OpenPanel("Training");
    // The polled condition also stores the presenter it finds, so c.training is filled by the wait
    // itself. Being there is not enough: the content must have been created too, or there would be
    // no cards to collect.
    EXPECT_TRUE(world.RunUntil(
        [&] {
            c.training = engine::FindObjectOfType<TrainingPresenterV2>();
            return c.training && c.training->IsCreatedContent();
        },
        20));
    world.Settle(10);
    world.WaitUntilTappable();
    // Without a presenter the carousel goes back empty, and the caller's check of the cards ends
    // the test.
    if (!c.training)
        return c;
    // Pages that carry no mission card are passed over, so an index into cards need not be the
    // index of the page.
    for (auto* page : c.training->_episodeHorizontalScrollSnap->pages())
        if (auto* card = page->GetComponent<MissionItemPresenterV3>())
            c.cards.push_back(card);
    c.detail = dynamic_cast<MissionDetailPresenter*>(c.training->_missionDetailPresenter.Get());
    return c;
}

// Looks up the card's page in the scroller, because cards and pages may be numbered differently,
// and waits for the turn to end. The card must belong to the current carousel: the position found
// is used as it is.
void TurnTo(MissionsWorld& world, Carousel& c, MissionItemPresenterV3* card)
{
    auto pages = c.training->_episodeHorizontalScrollSnap->pages();
    auto at = std::find(pages.begin(), pages.end(), card->gameObject());
    c.training->_episodeHorizontalScrollSnap->GoToScreen(static_cast<int>(at - pages.begin()));
    world.Settle(40);
}

std::vector<std::string> RowLooks(const MissionDetailPresenter* detail)
{
    std::vector<std::string> looks;
    // Asks in the order row, expand card, play button, so a button counts only in a visible row
    // with an open card. What is left after these three reads as "locked".
    for (auto& ref : detail->Tasks()) {
        auto* row = ref.Get();
        looks.push_back(!row->gameObject()->activeSelf()               ? "hidden"
                        : !row->_expandCard->activeSelf()              ? "done"
                        : row->_playButton->gameObject()->activeSelf() ? "play"
                                                                       : "locked");
    }
    return looks;
}

// The five-missions grid once it shows the tasks.
MissionsPresenter* OpenGrid(MissionsWorld& world)
{
    // Returns null when the grid does not appear, fill or become tappable in time, so callers
    // assert the pointer before they use it. The second mission's title serves as the sign that
    // the tasks have arrived.
    world.Navigation()->OpenPanel("MissionFTX");
    auto* grid = engine::FindObjectOfType<MissionsPresenter>();
    if (!grid || !world.RunUntil([&] { return grid->_mission2Title->text() == "2.Follow ups"; }, 20) ||
        !world.WaitUntilTappable())
        return nullptr;
    return grid;
}

// A mission's five button states as digits (0 locked, 1 active, 2 completed).
std::string GridStates(const MissionsPresenter& grid, int mission)
{
    std::string out;
    // The buttons of all missions lie in one list, mission after mission. With five tasks each,
    // mission 2 covers indexes 10 to 14; missions are counted from 0 here.
    for (int t = 0; t < MissionsPresenter::kTasksPerMission; ++t)
        out += std::to_string(static_cast<int>(
            grid.TaskItemPresenters[mission * MissionsPresenter::kTasksPerMission + t]->Status()));
    return out;
}

} // namespace

TEST(MissionCards, TheCardsFollowTheProgressAnswerAfterAPageClosesAndAfterTheConversation)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    auto c = OpenCarousel(world);
    ASSERT_EQ(c.cards.size(), 3u);
    ASSERT_NE(c.detail, nullptr);
    // The progress answer completed the first mission: the second is open, a replay offered.
    EXPECT_EQ(world.TextsOf(c.cards[0]->gameObject()).find("First calls|Mission m1"), 0u);
    EXPECT_TRUE(c.cards[0]->_replayButton->gameObject()->activeSelf());
    EXPECT_FALSE(c.cards[1]->_lockedMark->activeSelf());
    EXPECT_EQ(c.cards[1]->_progressText->text(), "2/5");
    // Two tasks done make the card show the one at index 2, the mission's third.
    EXPECT_EQ(c.cards[1]->_taskName->text(), "Send a summary");
    EXPECT_EQ(c.cards[2]->_progressText->text(), "0/3") << "the short mission";

    TurnTo(world, c, c.cards[1]);
    ASSERT_TRUE(world.ui->Tap(c.cards[1]->_viewDetailButton->gameObject()));
    world.Settle(40);
    EXPECT_TRUE(c.detail->IsShown());
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"done", "done", "play", "locked", "locked"}));

    // A task page closes after the third task was done on it.
    world.backend->progress().SetProgress(world.trainee, ProgressWithThirdTaskDone(world));
    PersistentService::Instance()->OnWebViewClosed.Raise();
    // The refresh runs over several frames behind the loading indicator. Checking before it stops
    // would compare the old texts.
    ASSERT_TRUE(world.RunUntil([] { return !LoadingIndicatorPresenter::Instance()->IsPlaying(); }, 10));
    world.Settle(5);
    ASSERT_TRUE(world.WaitUntilTappable());
    // No scene was left, so these are the same card objects as before, updated in place, and the
    // open detail has followed as well.
    EXPECT_EQ(c.cards[1]->_progressText->text(), "3/5");
    EXPECT_EQ(c.cards[1]->_taskName->text(), "Plan the next visit");
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"done", "done", "done", "play", "locked"}));

    // The first mission's replay starts its conversation; back on Main the carousel reopens
    // that mission's detail, and the cards show the answer of then.
    json tree = ProgressWithThirdTaskDone(world);
    for (auto& mission : tree["MissionsProgress"])
        if (mission["ContentfulId"] == "mission-m2")
            mission["tasks"][3]["Completed"] = true;
    // This time no close is announced. The change to four done tasks is first seen when Main is
    // entered again after the conversation.
    world.backend->progress().SetProgress(world.trainee, tree);
    ASSERT_TRUE(world.WaitUntilTappable());
    // The detail has to be closed to get back to the cards; the header's back button does that
    // without leaving the panel.
    ASSERT_TRUE(
        world.ui->Tap(c.training->GetComponent<TrainingHeaderPresenter>()->_missionBackButton->gameObject()));
    world.Settle(40);
    EXPECT_FALSE(c.detail->IsShown());
    TurnTo(world, c, c.cards[0]);
    ASSERT_TRUE(world.ui->Tap(c.cards[0]->_replayButton->gameObject()));
    world.Settle(20);
    auto* popup = engine::FindObjectOfType<ReplayMissionPopupPresenter>();
    ASSERT_TRUE(popup && popup->IsShown());
    EXPECT_EQ(popup->_title->text(), "Replay First calls?");
    ASSERT_TRUE(world.ui->Tap(popup->_replayButton->gameObject()));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    // A replay starts at the mission's first task, not at the one that was played last.
    EXPECT_EQ(OpenedTask()->TaskName, "Call a customer");
    EXPECT_TRUE(ScenesManager::Instance()->JustPlayedRoleplayMission);
    ASSERT_TRUE(world.QuitConversation());
    c = OpenCarousel(world);
    // The old pointers belonged to the scene that was left, so everything from here on uses the
    // refilled carousel.
    ASSERT_EQ(c.cards.size(), 3u);
    // Nothing is tapped here: the detail has to open by itself.
    ASSERT_TRUE(world.RunUntil([&] { return c.detail->IsShown(); }, 10));
    // It is the mission that was replayed, although the progress changed in another one.
    EXPECT_EQ(c.detail->Model()->ContentfulId, "mission-m1");
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"done", "done", "done", "done", "done"}));
    EXPECT_EQ(c.cards[1]->_progressText->text(), "4/5");
    // Four done out of five put the card at index 4, the last task.
    EXPECT_EQ(c.cards[1]->_taskName->text(), "Check in again");
}

TEST(MissionCards, AMissionCompletedByItsLastTaskShowsOnTheCardAndTheDetailAfterAPageAndAConversation)
{
    MissionsWorld world;
    // The second mission has all but its first task (a conversation) done, the short one its
    // first two: what is left of it is a task page.
    json tree = world.backend->progress().Progress(world.trainee);
    for (auto& mission : tree["MissionsProgress"]) {
        // For mission-m2 the test t > 0 leaves just the first task open, which gives 4/5; for
        // mission-m3 t < 2 leaves just the third, which gives 2/3. Flags from the original answer
        // are overwritten in both directions.
        for (int t = 0; t < static_cast<int>(mission["tasks"].size()); ++t) {
            if (mission["ContentfulId"] == "mission-m2")
                mission["tasks"][t]["Completed"] = t > 0;
            if (mission["ContentfulId"] == "mission-m3")
                mission["tasks"][t]["Completed"] = t < 2;
        }
    }
    // Stored before the session starts, so the very first load already brings this progress.
    world.backend->progress().SetProgress(world.trainee, tree);
    ASSERT_TRUE(world.RunToMain());
    auto c = OpenCarousel(world);
    ASSERT_EQ(c.cards.size(), 3u);
    auto* shortCard = c.cards[2];
    EXPECT_EQ(shortCard->_progressText->text(), "2/3");
    EXPECT_TRUE(shortCard->_playButton->gameObject()->activeSelf());

    // The short mission's last task is a page: the card's play opens it and puts the mission's
    // detail in place at once, without a slide. The page's result completes the task and the
    // mission.
    TurnTo(world, c, shortCard);
    ASSERT_TRUE(world.ui->Tap(shortCard->_playButton->gameObject()));
    // Checked straight after the tap with no frames in between. A sliding detail would still be
    // off its place here.
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(c.detail->transform())->anchoredPosition().x, 0.0f);
    EXPECT_EQ(c.detail->Model()->ContentfulId, "mission-m3");
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"done", "done", "play", "hidden", "hidden"}));
    auto* page = world.WaitForPage();
    ASSERT_NE(page, nullptr);
    // Completed while the page is still open, so that the request made after its close finds the
    // result.
    world.backend->progress().CompleteMissionTask(world.trainee, 19);
    ASSERT_TRUE(page->RequestClose());
    // Waits for the text itself to change instead of a fixed number of frames, since the answer
    // arrives some time after the close.
    ASSERT_TRUE(world.RunUntil([&] { return shortCard->_progressText->text() == "3/3"; }, 10));
    ASSERT_TRUE(world.WaitUntilTappable());
    // The mission's own flag has to arrive with the answer, not only the third task: the card
    // chooses between play and replay by that flag, and "3/3" alone would leave the play button
    // on.
    EXPECT_TRUE(shortCard->MissionModel()->Completed);
    EXPECT_TRUE(shortCard->_replayButton->gameObject()->activeSelf());
    EXPECT_FALSE(shortCard->_playButton->gameObject()->activeSelf());
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"done", "done", "done", "hidden", "hidden"}));

    // The second mission: its first task is still to play, before the done ones.
    ASSERT_TRUE(
        world.ui->Tap(c.training->GetComponent<TrainingHeaderPresenter>()->_missionBackButton->gameObject()));
    world.Settle(40);
    TurnTo(world, c, c.cards[1]);
    EXPECT_EQ(c.cards[1]->_progressText->text(), "4/5");
    ASSERT_TRUE(world.ui->Tap(c.cards[1]->_viewDetailButton->gameObject()));
    world.Settle(40);
    // The playable row is the first one not done. Going by the count of four would point at the
    // last row, which is done already.
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"play", "done", "done", "done", "done"}));
    ASSERT_TRUE(world.ui->Tap(c.detail->Tasks()[0]->_playButton->gameObject()));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    EXPECT_EQ(OpenedTask()->TaskName, "Call back a customer");
    EXPECT_TRUE(ScenesManager::Instance()->JustPlayedRoleplayMission);
    // The task is completed on the backend during the conversation, so the load on the way back to
    // Main already includes it.
    world.backend->progress().CompleteMissionTask(world.trainee, 12);
    ASSERT_TRUE(world.QuitConversation());

    // Back on Main the carousel reopens that mission's detail with the answer of then.
    c = OpenCarousel(world);
    ASSERT_EQ(c.cards.size(), 3u);
    ASSERT_TRUE(world.RunUntil([&] { return c.detail->IsShown(); }, 10));
    // The detail that reopens belongs to the mission just played, not to the short one whose page
    // was opened earlier in the same session.
    EXPECT_EQ(c.detail->Model()->ContentfulId, "mission-m2");
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"done", "done", "done", "done", "done"}));
    EXPECT_EQ(c.cards[1]->_progressText->text(), "5/5");
    EXPECT_TRUE(c.cards[1]->_replayButton->gameObject()->activeSelf());
    EXPECT_FALSE(c.cards[1]->_playButton->gameObject()->activeSelf());
    // The short mission's result from before the conversation must survive the reload.
    EXPECT_EQ(c.cards[2]->_progressText->text(), "3/3");
}

TEST(MissionCards, WhileTheIntroductoryTaskIsOpenPlayAndDetailOpenItAndALockedCardOpensNothing)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    auto c = OpenCarousel(world);
    ASSERT_EQ(c.cards.size(), 3u);
    auto task0 = Core()->Task0();
    ASSERT_TRUE(task0);

    // A locked mission: no play, no replay, and its detail button does nothing.
    c.cards[2]->MissionModel()->IsLocked = true;
    // The flag was set on the record directly, so the card has to be told to draw itself again.
    c.cards[2]->RefreshTasksProgress();
    EXPECT_FALSE(c.cards[2]->_playButton->gameObject()->activeSelf());
    EXPECT_FALSE(c.cards[2]->_replayButton->gameObject()->activeSelf());
    // Calls the handler instead of tapping, so the handler's own answer to a locked mission is
    // tested and not whether the button can be reached.
    c.cards[2]->OnViewDetailButtonClick();
    world.Settle(40);
    EXPECT_FALSE(c.detail->IsShown());
    EXPECT_EQ(LoadsOf("RoleplayV4"), 0u);

    // Up to here the introduction counted as done, which is why the locked card stayed closed.
    // Opening it again on the shared record changes what the same click does.
    task0->Completed = false;
    c.cards[2]->OnViewDetailButtonClick();
    // Compares the pointers, so it must be the very record of the core model and not a copy with
    // equal fields.
    EXPECT_EQ(OpenedTask(), task0) << "even a locked card opens the introduction";
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    EXPECT_EQ(LoadsOf("RoleplayV4"), 1u);
}

// Compares two screens that are filled from different answers, the cards from the progress and the
// grid from the tasks. Missions are matched by name, since that is what both sides offer here.
TEST(MissionGrid, TheGridAndTheCardsCountTheSameTasksDoneOfEveryMissionTheyBothShow)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    auto c = OpenCarousel(world);
    ASSERT_FALSE(c.cards.empty());
    std::map<std::string, int> onCards;
    // The counts are copied into the map before the grid opens, so the comparison no longer
    // depends on the cards.
    for (auto* card : c.cards)
        onCards[card->MissionModel()->Name] = MissionProgress::CompletedCount(*card->MissionModel());
    auto* grid = OpenGrid(world);
    ASSERT_NE(grid, nullptr);
    std::map<std::string, int> onGrid;
    // Buttons without a task are left out. Adding the comparison as 0 or 1 also creates an entry
    // for a mission with nothing done, so it still takes part with a count of 0.
    for (const auto& held : grid->TaskItemPresenters)
        if (auto* button = held.Get(); button && button->TaskModel)
            onGrid[button->TaskModel->MissionName] += button->Status() == TaskStatus::COMPLETED;
    int shared = 0;
    for (const auto& [mission, done] : onCards)
        if (auto it = onGrid.find(mission); it != onGrid.end()) {
            ++shared;
            EXPECT_EQ(it->second, done) << mission;
        }
    // Guards the loop above: if no names matched, it would compare nothing and pass.
    EXPECT_EQ(shared, 2) << "First calls and Follow ups";
}

TEST(MissionGrid, ButtonsShowTheirStatesAndATapOpensReplaysOrRefuses)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    auto* grid = OpenGrid(world);
    ASSERT_NE(grid, nullptr);
    auto states = [&](int mission) { return GridStates(*grid, mission); };
    EXPECT_EQ(states(0), "22222");
    // Read as two tasks completed, the third active and the last two locked.
    EXPECT_EQ(states(1), "22100");
    EXPECT_EQ(states(2), "22100");
    EXPECT_EQ(states(3), "10000") << "a mission's first task is open whatever came before";
    EXPECT_EQ(grid->_mission5Title->text(), "5.Referrals");
    auto* replayPopup = engine::FindObjectOfType<ReplayMissionPopupPresenter>();
    auto* cannotPopup = engine::FindObjectOfType<CannotReplayMissionPopupPresenter>();
    ASSERT_TRUE(replayPopup && cannotPopup);

    // A done task of an unfinished mission cannot be replayed; without an opener it is an error.
    ASSERT_TRUE(world.ui->TapLabel("Objections 1"));
    world.Settle(20);
    EXPECT_TRUE(cannotPopup->IsShown());
    ASSERT_TRUE(world.ui->Tap(cannotPopup->_cancelButton->gameObject()));
    world.Settle(20);
    EXPECT_FALSE(cannotPopup->IsShown());
    // Index 10 is the first task of the third mission, the same done task that was tapped above.
    // With no opener given, the click has to log the error and leave the popup closed.
    grid->TaskItemPresenters[10]->OnClickTaskItem(nullptr);
    EXPECT_TRUE(
        world.driver->log().Contains(engine::LogType::Error, "E23492394: OpenTaskCallback should not null"));
    EXPECT_FALSE(cannotPopup->IsShown());

    // A done task of a finished mission asks for the replay, which opens the mission's first task.
    ASSERT_TRUE(world.ui->TapLabel("First calls 3"));
    // The tap is on the mission's third button, yet the replay that follows opens its first task.
    world.Settle(20);
    ASSERT_TRUE(replayPopup->IsShown());
    EXPECT_EQ(replayPopup->_title->text(), "Replay First calls?");
    ASSERT_TRUE(world.ui->Tap(replayPopup->_replayButton->gameObject()));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    EXPECT_EQ(OpenedTask()->TaskName, "Plan your week") << "no introductory task in the list";
}

TEST(MissionGrid, TheGridFollowsTheTasksAnswerAfterAPageClosesAndAfterTheConversation)
{
    MissionsWorld world;
    // The third mission has all but its third task (a page) done.
    json tasks = world.backend->world().Find(world.trainee)->tasks;
    for (auto& task : tasks)
        if (task["ContentfulId"] == "task-3-4" || task["ContentfulId"] == "task-3-5")
            task["Completed"] = true;
    world.backend->missions().SetTasks(world.trainee, tasks);
    ASSERT_TRUE(world.RunToMain());
    auto* grid = OpenGrid(world);
    ASSERT_NE(grid, nullptr);
    auto states = [&](int mission) { return GridStates(*grid, mission); };
    // Four tasks are completed and the third is active between them, so one more completion
    // finishes the mission.
    ASSERT_EQ(states(2), "22122");
    auto* replayPopup = engine::FindObjectOfType<ReplayMissionPopupPresenter>();
    auto* cannotPopup = engine::FindObjectOfType<CannotReplayMissionPopupPresenter>();
    ASSERT_TRUE(replayPopup && cannotPopup);

    // The page of the open task; its result completes the task, and with it the mission.
    ASSERT_TRUE(world.ui->TapLabel("Objections 3"));
    auto* page = world.WaitForPage();
    ASSERT_NE(page, nullptr);
    // As with the cards, the result is stored before the page closes, because the close triggers
    // the new request.
    world.backend->missions().CompleteTask(world.trainee, "task-3-3");
    ASSERT_TRUE(page->RequestClose());
    // Waits on the states themselves and prints the last ones seen if they never get there.
    ASSERT_TRUE(world.RunUntil([&] { return states(2) == "22222"; }, 10)) << states(2);
    ASSERT_TRUE(world.WaitUntilTappable());
    // A done task of the now finished mission asks for a replay instead of refusing.
    ASSERT_TRUE(world.ui->TapLabel("Objections 1"));
    world.Settle(20);
    EXPECT_TRUE(replayPopup->IsShown());
    EXPECT_FALSE(cannotPopup->IsShown());
    EXPECT_EQ(replayPopup->_title->text(), "Replay Objections?");
    // The popup is put away again so that it does not cover the next button to be tapped.
    ASSERT_TRUE(world.ui->Tap(replayPopup->_cancelButton->gameObject()));
    world.Settle(20);

    // The fourth mission's conversation; back on Main the grid shows the answer of then.
    ASSERT_EQ(states(3), "10000");
    ASSERT_TRUE(world.ui->TapLabel("Closing 1"));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    // Stored during the conversation; the grid gets to know of it only through the load on Main.
    world.backend->missions().CompleteTask(world.trainee, "task-4-1");
    ASSERT_TRUE(world.QuitConversation());
    ASSERT_TRUE(world.RunUntilAllLoaded());
    grid = OpenGrid(world);
    // The grid of the scene before is gone. The states lambda holds the variable grid by
    // reference, so after the new assignment it reads the new grid without being written again.
    ASSERT_NE(grid, nullptr);
    // Completing the first task also opens the second, so "10000" becomes "21000".
    EXPECT_EQ(states(3), "21000");
    // The mission finished before the conversation stays finished in the new answer.
    EXPECT_EQ(states(2), "22222");
}

TEST(MissionRows, ASecondConversationFromOneRowBeforeTheSceneLoadsDoesNothing)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.WaitForMissionRows(3));
    auto* row = world.Missions()->Row(1);
    // Two clicks in a row with no frame in between, so the second arrives while the first one's
    // scene load is still pending. They go to the handler directly, because a tap could not be
    // repeated that fast.
    row->OnPlayButtonClick();
    row->OnPlayButtonClick();
    EXPECT_TRUE(row->IsLoadingRoleplay());
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    // The count covers all load requests, so a second request for the same scene would show here
    // even if the scene looked right.
    EXPECT_EQ(LoadsOf("RoleplayV4"), 1u);
    EXPECT_EQ(OpenedTask()->TaskName, "Run the opening");
}
