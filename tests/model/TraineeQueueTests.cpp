// The trainees' own queue files: one per trainee, named by a digest, taken over from the shared
// file of earlier versions, and an unreadable one kept aside instead of lost.
#include "CoreGameModelSupport.h"
#include "model/PendingUploads.h"
#include "model/uploads/TraineeQueueFiles.h"
#include "platform/files/File.h"

#include <filesystem>
#include <fstream>

using model::TraineeQueueFiles;
using model_test::CoreGameModelTest;

namespace {

namespace fs = std::filesystem;
const std::string kScoresPath = "/api/UserScores/NewScoresBaseContentful";

// Keeps queue order and repeated games, so one comparison checks both which scores wait and in
// what order.
std::vector<int> GameIds(const std::vector<GameScore>& scores)
{
    std::vector<int> ids;
    for (const auto& s : scores)
        ids.push_back(s.GameID);
    return ids;
}

class TraineeQueues : public CoreGameModelTest {
protected:
    std::string Folder() const { return device.folder().string(); }
    // Builds a fresh model over the same folder and session, standing for another start of the app
    // or another trainee on the device. It shares no memory with the fixture's model, so what it
    // finds waiting came from the files.
    std::unique_ptr<model::CoreGameModel> ModelOf(const std::string& user)
    {
        auto m = std::make_unique<model::CoreGameModel>(Folder(), session, model_test::TestBackend());
        auto profile = std::make_shared<UserProfile>();
        profile->ExtUserId = user;
        m->SetUserProfile(profile);
        m->SetPrograms(model_test::SampleContent());
        return m;
    }
    void WriteShared(const PendingUploads& queue)
    {
        // ASSERT_TRUE needs a function returning void, and a failure here leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(
            platform::ObjectGraphSerializer::Write(TraineeQueueFiles::SharedUploadsPath(Folder()), queue));
    }
};

} // namespace

TEST_F(TraineeQueues, EachTraineeKeepsItsOwnFileNamedByADigestOfItsId)
{
    // The refused post leaves score 1000 waiting, so there is a queue file to look at.
    server.InjectFault("POST", kScoresPath, devserver::Fault{.status = 500});
    model->SyncScores({Score(1000, true)});
    ASSERT_TRUE(Pump([&] { return session->indicatorDepth == 0; }));
    const fs::path file = model->PendingUploadsFile();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(file.parent_path(), fs::path(TraineeQueueFiles::Folder(Folder())));
    const std::string name = file.filename().string();
    EXPECT_EQ(name.find(kUser), std::string::npos) << name;
    // The prefix has 15 characters, the digest 64 and the extension 6, so the name is 85
    // characters long.
    EXPECT_EQ(name.size(), std::string("pendingUploads-").size() + 64 + std::string(".zarvo").size()) << name;

    // Another trainee on the device neither sees nor sends them.
    auto other = ModelOf("u2");
    EXPECT_NE(other->PendingUploadsFile(), model->PendingUploadsFile());
    EXPECT_TRUE(other->WaitingToPostScores().empty());
    // The fault has to go and the recorded requests have to be emptied first. Otherwise the first
    // trainee's refused post would be counted as one sent by u2.
    server.ClearFaults();
    server.ClearRequests();
    other->OnSyncData();
    driver.Step();
    EXPECT_TRUE(server.Requests("POST", kScoresPath).empty());

    // The trainee's next model takes them up and posts them; the file goes once nothing waits.
    auto again = ModelOf(kUser);
    // Score 1000 was never given to this model, so it can only have read it from the trainee's
    // file.
    EXPECT_EQ(GameIds(again->WaitingToPostScores()), std::vector<int>{1000});
    again->OnSyncData();
    ASSERT_TRUE(Pump([&] { return session->scoreSubmitted == 1; }));
    EXPECT_EQ(server.Requests("POST", kScoresPath).at(0).Param("userId"), kUser);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TraineeQueues, TheSharedQueueOfEarlierVersionsGoesToTheTraineeSignedInThen)
{
    // Directly at start, and after a reset emptied the data folder before anyone was signed in.
    for (bool resetFirst : {false, true}) {
        SCOPED_TRACE(resetFirst ? "after a reset" : "at start");
        // Drops the trainee files of the round before, whose scores would otherwise add to the
        // ones expected in this round.
        fs::remove_all(TraineeQueueFiles::Folder(Folder()));
        PendingUploads shared;
        // Score 1 was being sent and score 2 was still waiting when the earlier version stopped.
        // The takeover has to join both lists into one queue, 1 before 2.
        shared.ScoresInFlight = {Score(1, true)};
        shared.WaitingScores = {Score(2, false)};
        shared.WaitingFeedbacks = {UserFeedbackData(kUser, 2, "game-a", 100)};
        WriteShared(shared);
        if (resetFirst) {
            // Has to run before the folder is deleted, since the shared queue would go with it.
            // After this step the queue waits at the unclaimed path until a trainee signs in.
            TraineeQueueFiles::KeepSharedQueues(Folder());
            fs::remove_all(device.folder() / "combinedModules");
        }
        // A model without a profile holds nothing yet and leaves the file where it is.
        model::CoreGameModel unnamed(Folder(), session, model_test::TestBackend());
        EXPECT_TRUE(unnamed.WaitingToPostScores().empty());

        auto taking = ModelOf(kUser);
        // The expected result is the same in both rounds: it does not matter whether the queue
        // came from the shared path or the unclaimed one.
        EXPECT_EQ(GameIds(taking->WaitingToPostScores()), (std::vector<int>{1, 2})) << "in flight first";
        EXPECT_EQ(taking->WaitingToPostUserFeedbacks().size(), 1u);
        EXPECT_FALSE(fs::exists(TraineeQueueFiles::SharedUploadsPath(Folder())));
        EXPECT_FALSE(fs::exists(TraineeQueueFiles::UnclaimedPath(Folder(), TraineeQueueFiles::kUploads)));
        EXPECT_TRUE(ModelOf("u2")->WaitingToPostScores().empty()) << "taken by the first trainee only";
        // This second model for the same trainee finds both scores again, so the takeover wrote
        // them to the trainee's own file and did not just hold them in memory.
        EXPECT_EQ(GameIds(ModelOf(kUser)->WaitingToPostScores()), (std::vector<int>{1, 2}));
    }
}

TEST_F(TraineeQueues, AnUnreadableQueueIsKeptAsideLoggedAndANewOneStarts)
{
    // The flag shared picks which path is blocked, and folder decides whether a directory or a
    // file with unreadable text stands there.
    struct Case {
        const char* what;
        bool shared;
        bool folder;
    };
    const Case cases[] = {
        {"a damaged trainee file", false, false},
        {"a folder where the trainee file goes", false, true},
        {"a damaged shared file", true, false},
        {"a folder where the shared file goes", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(TraineeQueueFiles::Folder(Folder()));
        fs::remove_all(device.folder() / "combinedModules");
        const std::string path =
            c.shared ? TraineeQueueFiles::SharedUploadsPath(Folder())
                     : TraineeQueueFiles::PathFor(Folder(), TraineeQueueFiles::kUploads, kUser);
        // Both parent folders were just removed, and opening an ofstream does not create missing
        // directories.
        fs::create_directories(fs::path(path).parent_path());
        // The entry inside makes the directory non-empty, so a plain remove would fail on it.
        // Finding it again under the new name shows that the directory was moved whole.
        if (c.folder)
            fs::create_directories(fs::path(path) / "inside");
        else
            std::ofstream(path) << "ZARVO but not a queue";

        auto m = ModelOf(kUser);
        EXPECT_TRUE(m->WaitingToPostScores().empty());
        EXPECT_TRUE(
            driver.log().Contains(engine::LogType::Error, "was kept aside as '" + path + ".damaged'"));
        EXPECT_FALSE(fs::exists(path)) << "nothing stands in the way any more";
        if (c.folder)
            EXPECT_TRUE(fs::exists(fs::path(path + ".damaged") / "inside"));
        else
            EXPECT_EQ(platform::File::ReadAllText(path + ".damaged").value_or(""), "ZARVO but not a queue");

        // One refused post is enough to make the model write its queue, which shows that the path
        // is usable again.
        server.InjectFault("POST", kScoresPath, devserver::Fault{.status = 500, .times = 1});
        m->SyncScores({Score(1000, true)});
        ASSERT_TRUE(Pump([&] { return session->indicatorDepth == 0; }));
        EXPECT_EQ(GameIds(ModelOf(kUser)->WaitingToPostScores()), std::vector<int>{1000}) << "written afresh";
        // A second damaged file does not overwrite the first one kept aside.
        const std::string file = m->PendingUploadsFile();
        // Replaces the good queue file with unreadable text, so the next model for this trainee
        // has to put a file aside once more.
        std::ofstream(file, std::ios::trunc) << "damaged again";
        EXPECT_TRUE(ModelOf(kUser)->WaitingToPostScores().empty());
        // In the trainee file cases ".damaged" is already taken by the first file, so the second
        // gets "-2". In the shared cases the first one lies beside the shared file, so the
        // trainee's own file still gets the plain name.
        EXPECT_TRUE(fs::exists(file + ".damaged" + (c.shared ? "" : "-2")));
    }
}
