// The session object against the local backend: the start-up chain for each kind of company,
// the failure routes, the token renewal, the resets and the retry popups.
#include "model/badges/BadgesModel.h"
#include "model/notes/NotesModel.h"
#include "model/performance/PerformanceModel.h"
#include "model/tasks/TasksModel.h"
#include "tests/services/SessionTestSupport.h"

#include <gtest/gtest.h>

using session_test::SessionWorld;
using Step = PersistentService::LoadStep;

namespace {

class SessionEndToEnd : public ::testing::Test {
protected:
    SessionWorld world;
};

GameScore AScore(int32_t gameId)
{
    GameScore score;
    score.GameID = static_cast<int32_t>(gameId);
    score.RawScore = 3;
    score.MaxPossibleRawScore = 4;
    return score;
}

} // namespace

TEST_F(SessionEndToEnd, APilotCompanyLoadsStepByStepDownloadsItsFirstModuleAndPostsWhatWasQueued)
{
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    // LoadStart runs in the frame that signs in; each later step waits at least one frame.
    EXPECT_EQ(world.steps,
              (std::vector<Step>{Step::None, Step::LoadBasicInfoData, Step::LoadTrainingModuleData,
                                 Step::CheckAllDataWasDownloaded, Step::None}));
    auto& session = SessionWorld::Session();
    EXPECT_TRUE(session.IsEssentialDataWasLoaded());
    auto module = session.GetCoreGameModel()->CurrentTrainingModule();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->DatabaseId, 10);
    EXPECT_TRUE(module->DownloadContentDone);
    EXPECT_TRUE(session.GetBadgesModel()->DownloadDone);
    EXPECT_TRUE(session.GetPerformanceModel()->DownloadDone) << "the session starts the statistics";
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 1u);
    EXPECT_EQ(world.Count("GET", "/v3/Tasks"), 0u);

    // A score that cannot be posted waits in the queue, which the next start posts.
    world.server.InjectFault("POST", "/UserScores/NewScoresBaseContentful",
                             devserver::Fault{.status = 500, .times = 1});
    session.AddTrainingScores({AScore(1001)});
    ASSERT_TRUE(world.Drive([&] { return world.Count("POST", "/UserScores/NewScoresBaseContentful") == 1; }));
    world.Settle();
    ASSERT_EQ(session.GetCoreGameModel()->WaitingToPostScores().size(), 1u);

    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    ASSERT_TRUE(world.Drive([&] { return world.Count("POST", "/UserScores/NewScoresBaseContentful") == 2; }));
    auto posted =
        nlohmann::json::parse(world.server.Requests("POST", "/UserScores/NewScoresBaseContentful")[1].body);
    ASSERT_TRUE(posted.is_array());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["GameID"], 1001);
    world.Settle();
    EXPECT_TRUE(SessionWorld::Session().GetCoreGameModel()->WaitingToPostScores().empty());
}

TEST_F(SessionEndToEnd, AFoundationCompanyReachesItsEssentialDataWithoutAModule)
{
    world.SetCompany("ProgramType", 1);
    ASSERT_TRUE(world.StartToMain());
    auto& session = SessionWorld::Session();
    ASSERT_TRUE(world.Drive(
        [&] { return session.IsEssentialDataWasLoaded() && session.GetBadgesModel()->DownloadDone; }));
    world.Settle();
    EXPECT_EQ(session.Step(), Step::None);
    EXPECT_FALSE(session.IsAllDataWasLoaded());
    EXPECT_EQ(session.GetCoreGameModel()->CurrentTrainingModule(), nullptr);
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 0u);

    // Opening a module carries the chain to its end.
    session.LoadTrainingModule(session.GetCoreGameModel()->FindModuleById(10));
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    EXPECT_EQ(world.Count("GET", devserver::SampleWorld::ModuleArchivePath()), 1u);
}

TEST_F(SessionEndToEnd, ACompanyThatShowsMissionsAlsoWaitsForTasksAndNotesAndCompletes)
{
    world.SetCompany("ShowMissions", true);
    ASSERT_TRUE(world.StartToMain());
    ASSERT_TRUE(world.DriveUntilAllLoaded());
    auto& session = SessionWorld::Session();
    EXPECT_TRUE(session.IsShowMission());
    EXPECT_TRUE(session.GetTasksModel()->DownloadDone()) << "the session starts the tasks load";
    EXPECT_FALSE(session.GetTasksModel()->Tasks().empty());
    ASSERT_TRUE(session.GetNotesModel());
    EXPECT_TRUE(session.GetNotesModel()->DownloadDone);
}
