/*
 * Checks the upload of play activity and the refresh of the performance statistics against a test
 * server. Activity records wait in a queue on disk and go out together as one JSON array; a
 * successful upload removes the records it sent and its answer becomes the activity summary. The
 * statistics come by a GET, are kept in a cache file and may raise a reminder. A second model made
 * over the same folder stands for a restart.
 */
#include "BadgesTestServer.h"
#include "model/performance/PerformanceCache.h"
#include "model/performance/PerformanceModel.h"
#include "model/uploads/TraineeQueueFiles.h"

#include <filesystem>
#include <nlohmann/json.hpp>

using model::PerformanceModel;
using nlohmann::json;

namespace model_test {
namespace {

// Stands in for the app and notes what the model tells it. The trainee and the module id are open
// fields, so a test can change them while a model lives. A failure and its retry are stored
// together, so both lists share the same index.
class RecordingPerformanceSession : public model::PerformanceSession {
public:
    explicit RecordingPerformanceSession(std::string user) : user(std::move(user)) {}
    std::string ExtUserId() const override { return user; }
    int32_t CurrentModuleId() const override { return moduleId; }
    void ResetAppTick() override { ++resets; }
    bool HasRemindPlayToDayGameListeners() const override { return true; }
    void RaiseRemindPlayToDayGame(bool remind) override { reminders.push_back(remind); }
    void OnDownloadFailed(const model::DownloadFailure& failure, std::function<void()> retry) override
    {
        failures.push_back(failure);
        retries.push_back(std::move(retry));
    }
    std::string user;
    int32_t moduleId{-1};
    int resets{0};
    std::vector<bool> reminders;
    std::vector<model::DownloadFailure> failures;
    std::vector<std::function<void()>> retries;
};

class PerformanceModelTest : public ProgressModelsTest {
protected:
    // Declared before the model on purpose: members are initialized in the order of declaration,
    // and Make already uses the session.
    std::shared_ptr<RecordingPerformanceSession> session =
        std::make_shared<RecordingPerformanceSession>(kUser);
    std::unique_ptr<PerformanceModel> model = Make();

    std::unique_ptr<PerformanceModel> Make()
    {
        return std::make_unique<PerformanceModel>(DataFolder(), session, TestBackend());
    }
    // Waits until no upload is under way, which is also the case after a failed one, so the caller
    // has to check the result itself.
    void Upload(PerformanceModel& m)
    {
        m.PostPerformanceRecordsActivity();
        ASSERT_TRUE(Pump([&] { return m.UploadsInFlight() == 0; }));
    }
};

TEST_F(PerformanceModelTest, TheUploadCarriesTheDeviceZoneAsItsTimeOffset)
{
    // Offsets are seconds east of UTC: 5 * 3600 + 1800 is 19800 seconds and gives 05:30:00. A zone
    // to the west gets a minus sign, one to the east no plus.
    const std::pair<int64_t, const char*> zones[] = {
        {2 * 3600, "02:00:00"}, {-5 * 3600, "-05:00:00"}, {5 * 3600 + 1800, "05:30:00"}, {0, "00:00:00"}};
    for (auto [offset, text] : zones) {
        SCOPED_TRACE(text);
        // Set while the model already exists, so the offset must be read at each upload and not
        // once at construction.
        driver.clock().SetUtcOffsetSeconds(offset);
        server.ClearRequests();
        Upload(*model);
        auto posts = server.Requests("POST", "/api/v3/Performances/Activity");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].Param("timeoffset"), text);
        // Looks at the raw query as it was sent: the colons stand there unescaped, and another
        // parameter follows.
        EXPECT_NE(posts[0].query.find(std::string{"timeoffset="} + text + "&"), std::string::npos);
        EXPECT_EQ(posts[0].Param("userId"), kUser);
        EXPECT_EQ(posts[0].Param("isContentfulStyle"), "False");
    }
}

TEST_F(PerformanceModelTest, AnEmptyQueueSendsAnEmptyArrayAndStillTakesTheSummary)
{
    Upload(*model);
    auto posts = server.Requests("POST", "/api/v3/Performances/Activity");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, "[]");
    ASSERT_TRUE(model->Activity());
    EXPECT_EQ(model->Activity()->WeekActivities.size(), 7u);
    EXPECT_EQ(session->resets, 1);
}

// The upload takes the records waiting when it starts. A record added before the answer arrives
// must neither go out with them nor be removed with them.
TEST_F(PerformanceModelTest, OnlyTheRecordsSentLeaveTheQueue)
{
    model->AddActivityRecord({100, 60});
    model->AddActivityRecord({200, 30});
    model->PostPerformanceRecordsActivity();
    model->AddActivityRecord({300, 5}); // while the upload is under way
    ASSERT_TRUE(Pump([&] { return model->UploadsInFlight() == 0; }));

    auto received = performanceRoutes.ActivityRecords(kUser);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], json({{"DatePlayed", 100}, {"TimePlayed", 60}}));
    // Clearing the whole queue on success would lose the record of 300, which the server has never
    // seen.
    EXPECT_EQ(model->ActivityRecords(), (std::vector<PerformanceActivityRecord>{{300, 5}}));
    EXPECT_EQ(model->Activity()->CurrentPlayed, 2);
    // The disk agrees: a restart sends only what is left.
    EXPECT_EQ(Make()->ActivityRecords(), (std::vector<PerformanceActivityRecord>{{300, 5}}));
}

TEST_F(PerformanceModelTest, RecordsSurviveAFailedUploadAndARestart)
{
    model->AddActivityRecord({100, 60});
    // Fails one request only, so the upload after the restart gets through.
    server.InjectFault("POST", "/api/v3/Performances/Activity", devserver::Fault{.status = 500, .times = 1});
    Upload(*model);
    EXPECT_EQ(model->ActivityRecords().size(), 1u);
    // A failed upload brings no summary and doesn't reset the app tick; both belong to success.
    EXPECT_FALSE(model->Activity());
    EXPECT_EQ(session->resets, 0);

    // The first model is destroyed before the next one is made, so the record can only come from
    // the disk.
    model.reset();
    auto restarted = Make();
    ASSERT_EQ(restarted->ActivityRecords(), (std::vector<PerformanceActivityRecord>{{100, 60}}));
    Upload(*restarted);
    EXPECT_TRUE(restarted->ActivityRecords().empty());
    EXPECT_EQ(performanceRoutes.ActivityRecords(kUser).size(), 1u);
    EXPECT_TRUE(Make()->ActivityRecords().empty());
}

TEST_F(PerformanceModelTest, StatisticsRefreshSavesRemindsAndAsksForNoModuleAsMinusOne)
{
    // The game id of 7,000,000,000 doesn't fit into 32 bits, whose signed limit is 2,147,483,647,
    // and so checks the width of the field.
    performanceRoutes.SetPerformance(
        kUser, {{"Rank", 3},
                {"TopPercentage", 12.5},
                {"IsPlayedRoleplayGameToDay", true},
                {"Overall", {{"OverallScore", 0}, {"GamePlayTodayId", 7'000'000'000LL}}}});
    bool done = false;
    model->RefreshPerformanceData([&] { done = true; });
    // Checked before any pumping: starting the refresh must not count as having finished it.
    EXPECT_FALSE(model->DownloadDone);
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_TRUE(model->DownloadDone);
    EXPECT_EQ(server.Requests("GET", "/api/v4/Performances/UserPerformances")[0].Param("currentModuleId"),
              "-1");
    EXPECT_EQ(session->reminders, std::vector<bool>{true}); // a zero score reminds even after a role-play
    ASSERT_TRUE(model->GetPerformanceDataV3());
    EXPECT_EQ(model->GetPerformanceDataV3()->Overall->GamePlayTodayId, 7'000'000'000LL);

    // LoadFromCache sends no request, so the rank of 3 proves that the refresh saved the
    // statistics.
    auto restarted = Make();
    ASSERT_TRUE(restarted->LoadFromCache());
    EXPECT_EQ(restarted->GetPerformanceDataV3()->Rank, 3);
}

TEST_F(PerformanceModelTest, AFailedRefreshGoesToTheRetryRoute)
{
    // A module id other than the default, to show that the retry asks for the same module again.
    session->moduleId = 42;
    server.InjectFault("GET", "/api/v4/Performances/UserPerformances",
                       devserver::Fault{.status = 502, .times = 1});
    model->RefreshPerformanceData();
    ASSERT_TRUE(Pump([&] { return !session->failures.empty(); }));
    EXPECT_EQ(session->failures[0].statusCode, 502);
    EXPECT_FALSE(model->DownloadDone);
    session->retries[0]();
    ASSERT_TRUE(Pump([&] { return model->DownloadDone; }));
    // Index 0 is the request that got the 502, index 1 the one sent by the retry.
    EXPECT_EQ(server.Requests("GET", "/api/v4/Performances/UserPerformances")[1].Param("currentModuleId"),
              "42");
}

TEST_F(PerformanceModelTest, PlayActivityWaitsInTheTraineesOwnFileAndTheCacheHandsOverWhatItHeld)
{
    // Records an earlier version kept in the statistics cache, beside the statistics.
    PerformanceCache old;
    old.PerformanceData = std::make_shared<PerformanceDataV3>();
    old.PerformanceData->Rank = 4;
    old.ActivityRecords = {{5, 6}};
    // Written before the next model is made, which finds the records in the cache when it opens
    // and moves them to the queue file.
    ASSERT_TRUE(platform::ObjectGraphSerializer::Write(model->PerformanceFilePath(), old));
    auto taking = Make();
    const std::filesystem::path file = taking->ActivityQueuePath();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.parent_path(), std::filesystem::path(model::TraineeQueueFiles::Folder(DataFolder())));
    EXPECT_EQ(file.filename().string().find("ann"), std::string::npos) << file;
    auto cache = platform::ObjectGraphSerializer::Read<PerformanceCache>(taking->PerformanceFilePath());
    ASSERT_TRUE(cache && cache->PerformanceData);
    EXPECT_TRUE(cache->ActivityRecords.empty()) << "the cache no longer holds them";
    EXPECT_EQ(cache->PerformanceData->Rank, 4) << "the statistics stay";

    // Until the session names the trainee, records are held (and kept in the cache).
    session->user.clear();
    // Without a trainee there is no queue file to name, so the path is empty. The record of an
    // earlier trainee must not show up here either.
    auto unnamed = Make();
    EXPECT_TRUE(unnamed->ActivityQueuePath().empty());
    unnamed->AddActivityRecord({100, 60});
    EXPECT_EQ(unnamed->ActivityRecords(), (std::vector<PerformanceActivityRecord>{{100, 60}}));
    session->user = kUser;
    // The first record added after the name is known joins the held ones to that trainee's queue.
    // The order is what the file had, then what was held, then the new record: 5, 100, 200.
    unnamed->AddActivityRecord({200, 30});
    EXPECT_EQ(unnamed->ActivityQueuePath(), file.string());
    const std::vector<PerformanceActivityRecord> all{{5, 6}, {100, 60}, {200, 30}};
    EXPECT_EQ(unnamed->ActivityRecords(), all);
    EXPECT_EQ(Make()->ActivityRecords(), all) << "one set of records, none twice";

    // Another trainee on the device sends none of them.
    session->user = "someone else";
    auto other = Make();
    EXPECT_TRUE(other->ActivityRecords().empty());
    // This upload sends the other trainee's empty queue, and the records of the first one must
    // stay on the device.
    Upload(*other);
    EXPECT_TRUE(performanceRoutes.ActivityRecords(kUser).empty());

    session->user = kUser;
    auto again = Make();
    Upload(*again);
    EXPECT_EQ(performanceRoutes.ActivityRecords(kUser).size(), 3u);
    // Once the three records are sent the file itself is gone, not merely empty.
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing waits";
}

} // namespace
} // namespace model_test
