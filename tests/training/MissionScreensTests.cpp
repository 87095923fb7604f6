// The carousel's mission cards and detail, the five-missions grid and the Missions rows against the
// local backend, as the pilot trainee reaches them.
#include "engine/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollSnap.h"
#include "model/CoreGameModel.h"
#include "model/records/MissionsModel.h"
#include "model/records/TrainingModuleData.h"
#include "model/tasks/TasksModel.h"
#include "roleplay/RoleplayPresenterV4.h"
#include "services/scenes/ScenesManager.h"
#include "tests/training/MissionsWorld.h"
#include "training/TrainingHeaderPresenter.h"
#include "training/TrainingPresenterV2.h"
#include "training/missions/CannotReplayMissionPopupPresenter.h"
#include "training/missions/MissionDetailPresenter.h"
#include "training/missions/MissionItemPresenterV3.h"
#include "training/missions/MissionsPresenter.h"
#include "training/missions/ReplayMissionPopupPresenter.h"
#include "training/missions/TaskItemPresenter.h"
#include "training/missions/TaskItemPresenterV2.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

using missions_test::json;
using missions_test::MissionsWorld;

namespace {

size_t LoadsOf(const std::string& scene)
{
    const auto& loads = engine::SceneManager::LoadRequests();
    return static_cast<size_t>(std::count(loads.begin(), loads.end(), scene));
}

std::shared_ptr<model::CoreGameModel> Core()
{
    return PersistentService::Instance()->GetCoreGameModel();
}

// The pilot's progress answer with the second mission's third task done as well.
json ProgressWithThirdTaskDone(const MissionsWorld& world)
{
    json tree = world.backend->progress().Progress(world.trainee);
    for (auto& mission : tree["MissionsProgress"])
        if (mission["ContentfulId"] == "mission-m2")
            mission["tasks"][2]["Completed"] = true;
    return tree;
}

struct Carousel {
    TrainingPresenterV2* training{nullptr};
    std::vector<MissionItemPresenterV3*> cards;
    MissionDetailPresenter* detail{nullptr};
};

Carousel OpenCarousel(MissionsWorld& world)
{
    Carousel c;
    world.Navigation()->OpenPanel("Training");
    EXPECT_TRUE(world.RunUntil(
        [&] {
            c.training = engine::FindObjectOfType<TrainingPresenterV2>();
            return c.training && c.training->IsCreatedContent();
        },
        20));
    world.Settle(10);
    world.WaitUntilTappable();
    if (!c.training)
        return c;
    for (auto* page : c.training->_episodeHorizontalScrollSnap->pages())
        if (auto* card = page->GetComponent<MissionItemPresenterV3>())
            c.cards.push_back(card);
    c.detail = dynamic_cast<MissionDetailPresenter*>(c.training->_missionDetailPresenter.Get());
    return c;
}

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
    for (auto& ref : detail->Tasks()) {
        auto* row = ref.Get();
        looks.push_back(!row->gameObject()->activeSelf()               ? "hidden"
                        : !row->_expandCard->activeSelf()              ? "done"
                        : row->_playButton->gameObject()->activeSelf() ? "play"
                                                                       : "locked");
    }
    return looks;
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
    ASSERT_TRUE(world.RunUntil([] { return !LoadingIndicatorPresenter::Instance()->IsPlaying(); }, 10));
    world.Settle(5);
    ASSERT_TRUE(world.WaitUntilTappable());
    EXPECT_EQ(c.cards[1]->_progressText->text(), "3/5");
    EXPECT_EQ(c.cards[1]->_taskName->text(), "Plan the next visit");
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"done", "done", "done", "play", "locked"}));

    // The first mission's replay starts its conversation; back on Main the carousel reopens
    // that mission's detail, and the cards show the answer of then.
    json tree = ProgressWithThirdTaskDone(world);
    for (auto& mission : tree["MissionsProgress"])
        if (mission["ContentfulId"] == "mission-m2")
            mission["tasks"][3]["Completed"] = true;
    world.backend->progress().SetProgress(world.trainee, tree);
    ASSERT_TRUE(world.WaitUntilTappable());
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
    EXPECT_EQ(Core()->CurrentTask()->TaskName, "Call a customer");
    EXPECT_TRUE(ScenesManager::Instance()->JustPlayedRoleplayMission);
    // The trainee leaves the conversation through its pause popup.
    auto* header = engine::FindObjectOfType<RoleplayPresenterV4>();
    ASSERT_NE(header, nullptr);
    // The close button takes taps once the start load's overlay is gone.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return world.ui->Tap(header->_closeButton->gameObject()) && header->_gamePausePopup->activeSelf();
        },
        10));
    ASSERT_TRUE(world.ui->Tap(header->_gamePauseQuitButton->gameObject()));
    ASSERT_TRUE(world.RunUntilScene("Main", 10));
    c = OpenCarousel(world);
    ASSERT_EQ(c.cards.size(), 3u);
    ASSERT_TRUE(world.RunUntil([&] { return c.detail->IsShown(); }, 10));
    EXPECT_EQ(c.detail->Model()->ContentfulId, "mission-m1");
    EXPECT_EQ(RowLooks(c.detail), (std::vector<std::string>{"done", "done", "done", "done", "done"}));
    EXPECT_EQ(c.cards[1]->_progressText->text(), "4/5");
    EXPECT_EQ(c.cards[1]->_taskName->text(), "Check in again");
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
    c.cards[2]->RefreshTasksProgress();
    EXPECT_FALSE(c.cards[2]->_playButton->gameObject()->activeSelf());
    EXPECT_FALSE(c.cards[2]->_replayButton->gameObject()->activeSelf());
    c.cards[2]->OnViewDetailButtonClick();
    for (int i = 0; i < 40; ++i) {
        world.Settle(1);
        std::cerr << "X " << dynamic_cast<engine::RectTransform*>(c.detail->transform())->anchoredPosition().x
                  << " " << engine::tween::Tween::Count(c.detail) << "\n";
    }
    EXPECT_FALSE(c.detail->IsShown());
    EXPECT_EQ(LoadsOf("RoleplayV4"), 0u);

    task0->Completed = false;
    c.cards[2]->OnViewDetailButtonClick();
    EXPECT_EQ(Core()->CurrentTask(), task0) << "even a locked card opens the introduction";
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    EXPECT_EQ(LoadsOf("RoleplayV4"), 1u);
}

TEST(MissionGrid, ButtonsShowTheirStatesAndATapOpensReplaysOrRefuses)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    world.Navigation()->OpenPanel("MissionFTX");
    auto* grid = engine::FindObjectOfType<MissionsPresenter>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return grid->_mission2Title->text() == "2.Follow ups"; }, 20));
    ASSERT_TRUE(world.WaitUntilTappable());
    auto states = [&](int mission) {
        std::string out;
        for (int t = 0; t < 5; ++t)
            out += std::to_string(static_cast<int>(grid->TaskItemPresenters[mission * 5 + t]->Status()));
        return out;
    };
    EXPECT_EQ(states(0), "10000");
    EXPECT_EQ(states(1), "22222");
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
    grid->TaskItemPresenters[10]->OnClickTaskItem(nullptr);
    EXPECT_TRUE(
        world.driver->log().Contains(engine::LogType::Error, "E23492394: OpenTaskCallback should not null"));
    EXPECT_FALSE(cannotPopup->IsShown());

    // A done task of a finished mission asks for the replay, which opens the mission's first task.
    ASSERT_TRUE(world.ui->TapLabel("Follow ups 3"));
    world.Settle(20);
    ASSERT_TRUE(replayPopup->IsShown());
    EXPECT_EQ(replayPopup->_title->text(), "Replay Follow ups?");
    ASSERT_TRUE(world.ui->Tap(replayPopup->_replayButton->gameObject()));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    EXPECT_EQ(Core()->CurrentTask()->TaskName, "Follow ups 1") << "no introductory task in the list";
}

TEST(MissionRows, ASecondConversationFromOneRowBeforeTheSceneLoadsDoesNothing)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.WaitForMissionRows(3));
    auto* row = world.Missions()->Row(1);
    row->OnPlayButtonClick();
    row->OnPlayButtonClick();
    EXPECT_TRUE(row->IsLoadingRoleplay());
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    EXPECT_EQ(LoadsOf("RoleplayV4"), 1u);
    EXPECT_EQ(Core()->CurrentTask()->TaskName, "Run the opening");
}
