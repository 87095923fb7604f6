// The Missions panel against the local backend: the archive road with the LoadingActionModule
// panel, the cached road and its refresh, the REST road, and the failures that end the indicator.
#include "devserver/ContentArchive.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"
#include "model/CoreGameModel.h"
#include "model/download/ResumeableDownloader.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/MissionsModel.h"
#include "platform/files/File.h"
#include "platform/files/WriteBehind.h"
#include "progress/actionlearning/ActionLearningItemPresenter.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/RetryDownloadPopup.h"
#include "tests/training/MissionsWorld.h"
#include "training/missions/LoadingActionModulePresenter.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using missions_test::json;
using missions_test::MissionsWorld;

namespace {

// The injected faults and the request counts share this path, so a test that holds or fails the
// learning data request also counts that same request.
constexpr const char* kLearningData = "/v3/ActiveLearning/GetLearningData";

// The learning data of the first module as the sample has it, for a test to change.
json SampleLearningData(const MissionsWorld& world)
{
    // The module's missions are returned by value, so a test edits its own copy. The backend
    // answers with the changes only once they are handed to SetLearningData.
    const auto* trainee = world.backend->world().Find(world.trainee);
    return trainee->learningData.at(501);
}

} // namespace

// One broken transfer splits this test in two: the time up to the error and the time after the
// retry. Bar samples from both halves go into one vector, which lets the checks after the download
// judge the whole course of it.
TEST(MissionsPanel, TheArchiveRoadFollowsTheDownloadThenListsTheMissionsAtTheTop)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    // The first transfer breaks off part way: the bar has moved, the retry resumes.
    world.server.InjectFault("GET", "/content/en-US/AL1-tasks.zip",
                             devserver::Fault{.dropAfterBytes = 600, .times = 1});
    // Must be set before the tap that starts the download. The 600 bytes sent before the break are
    // more than four fragments of 128 bytes, so the bar has room to move before the error comes.
    world.Missions()->Downloader()->SetFragmentSize(128);
    int errors = 0;
    std::function<void()> retry;
    auto connection =
        PersistentService::Instance()->OnDownloadErrorEvent.Connect([&](std::function<void()> r) {
            // The handler only keeps the retry and doesn't call it, so the state between the
            // failure and the second attempt can be looked at.
            ++errors;
            retry = std::move(r);
        });
    // A value other than 1 is planted here on purpose. Without it, the later check for 1.0 could
    // pass even if opening a module never reset the scroll position.
    ScenesManager::Instance()->RecentMissionScrollVerticalValue = 0.25f;
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));

    auto* loading = engine::FindObjectOfType<LoadingActionModulePresenter>(true);
    ASSERT_NE(loading, nullptr);
    std::vector<float> bar;
    // The condition doubles as the sampler: each time it is evaluated it records the bar, but only
    // while the loading panel is the open one, so readings from before it opens don't get in.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (world.OpenPanelName() == "LoadingActionModule")
                bar.push_back(loading->_loadingBar->value());
            return errors == 1;
        },
        20));
    EXPECT_EQ(world.OpenPanelName(), "LoadingActionModule") << "it waits while the retry is offered";
    ASSERT_TRUE(retry);
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    retry();
    // Appends to the same samples as before the break. Starting a new vector here would hide a bar
    // that fell back when the download resumed.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (world.OpenPanelName() == "LoadingActionModule")
                bar.push_back(loading->_loadingBar->value());
            return world.OpenPanelName() == "Missions";
        },
        20));
    // An empty vector counts as sorted, so the order check below would prove nothing without at
    // least one sample.
    ASSERT_FALSE(bar.empty());
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](float v) { return v > 0 && v < 1; }))
        << "the bar shows the download under way";
    // Equal neighbours are allowed, as the same value may be sampled repeatedly. Samples such as
    // 0.4 before the break and 0.1 after the retry would fail.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the resumed download does not go back";
    ASSERT_TRUE(world.WaitForMissionRows(3));

    auto* missions = world.Missions();
    EXPECT_EQ(ScenesManager::Instance()->RecentMissionScrollVerticalValue, 1.0f)
        << "the list opens at the top";
    auto* content = missions->_missionScrollRect->content();
    auto* viewport = missions->_missionScrollRect->viewport();
    // The stored scroll value alone wouldn't show that the list followed it, so the top edges of
    // content and viewport are compared too, within half a unit.
    EXPECT_NEAR(content->GetWorldCorners()[1].y, viewport->GetWorldCorners()[1].y, 0.5f)
        << "its top row shows";
    // TextsOf joins the texts with bars, so the doubled bar is an empty text: a mission with all
    // five tasks done has no step line, and its button offers a replay.
    EXPECT_EQ(world.TextsOf(missions->Row(0)->gameObject()), "Shadow a colleague|Watch one call||5/5|Replay");
    // The step shown is one past the number of finished tasks: 0/5 gives step 1 here, and 1/3
    // gives step 2 in the row below.
    EXPECT_EQ(world.TextsOf(missions->Row(1)->gameObject()),
              "Lead a call|Run the opening|Step 1 of Lead a call|0/5|Play");
    EXPECT_EQ(world.TextsOf(missions->Row(2)->gameObject()),
              "Quick check|Check-in survey|Step 2 of Quick check|1/3|Play");
    // The archive's media are bound: the conversation file of the first task is on disk.
    auto task = missions->Missions()->listMissionModel[0]->tasks[0];
    ASSERT_TRUE(task->XmlChatmapper());
    EXPECT_TRUE(platform::File::Exists(task->XmlChatmapper()->filePath)) << task->XmlChatmapper()->filePath;
    EXPECT_TRUE(world.ActionLearning()->CurrentActionLearning->DownloadContentDone);
    const std::string folder = world.DataFolder() + "/combinedModules/";
    // The cache file goes through the write-behind queue and may still be waiting there, so the
    // queue is emptied before the disk is looked at.
    ASSERT_TRUE(platform::WriteBehind::Current()->Flush());
    EXPECT_TRUE(std::filesystem::exists(folder + "AssetsAL1.zarvo"));
    EXPECT_FALSE(std::filesystem::exists(world.DataFolder() + "/AL1-tasks.zip")) << "extracted, then deleted";
    EXPECT_EQ(world.Count("GET", kLearningData), 1u) << "the refresh after the archive";
}

TEST(MissionsPanel, AnArchiveThatFailsPartWayLeavesNoneOfItsFilesInTheSharedFolder)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    // The module's own files, then one whose sizes claim 10 bytes for 100,000: the extraction
    // fails only after the files before it came out.
    const std::string path = "/content/en-US/AL1-tasks.zip";
    const auto* sample = world.backend->world().FindArchive(path);
    ASSERT_NE(sample, nullptr);
    // A copy, so the added entry doesn't change the sample archive the backend holds.
    auto entries = sample->entries;
    entries.push_back({"zz-payload.bin", std::string(100000, 'y')});
    std::string bytes = devserver::ContentArchive::Build(entries, world.backend->ArchivePassword());
    // Finds the last header with this signature, which belongs to the entry appended last, and
    // overwrites a four-byte little-endian field with 10. The bytes written are 10, 0, 0, 0.
    auto patchLast = [&](std::string_view signature, size_t offset) {
        auto at = bytes.rfind(signature);
        ASSERT_NE(at, std::string::npos);
        for (size_t i = 0; i < 4; ++i)
            bytes[at + offset + i] = static_cast<char>(i == 0 ? 10 : 0);
    };
    // A zip entry states its uncompressed size twice: at offset 24 of its central directory header
    // and at offset 22 of its local header. Both are patched so that they agree on the wrong size.
    patchLast(std::string_view{"PK\x01\x02", 4}, 24);
    patchLast(std::string_view{"PK\x03\x04", 4}, 22);
    world.backend->content().ServeArchive(path, bytes);
    // The modules' files share the folder, some of them under the same names.
    const std::string folder = world.DataFolder() + "/combinedModules";
    // Collects paths relative to the folder, each with its leading slash. The iterator yields
    // directories as well as files, so an empty directory left behind would also show up as a
    // difference.
    auto filesBelow = [&] {
        std::set<std::string> names;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder))
            names.insert(file.path().string().substr(folder.size()));
        return names;
    };
    const auto before = filesBelow();
    // Were this file there beforehand, the two sets could be equal at the end even though the
    // archive's copy had been unpacked over it, because only names are compared.
    ASSERT_FALSE(before.contains("/Assets/AL1.json"));
    bool offered = false;
    auto connection = PersistentService::Instance()->OnDownloadErrorEvent.Connect(
        [&](const std::function<void()>&) { offered = true; });

    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.RunUntil([&] { return offered; }, 20));
    // Leaves a little time after the offer, so that late effects of the failure would be seen by
    // the checks below.
    world.Settle(3);
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Error, "E36010008"));
    EXPECT_FALSE(world.ActionLearning()->CurrentActionLearning->DownloadContentDone);
    // Nothing of it came in, nor stays beside the folder it was unpacked into.
    EXPECT_EQ(filesBelow(), before);
}

TEST(MissionsPanel, TheCachedRoadRefreshesTheRowsInPlaceAndDrawsAtOnceOnlyWhenTheRowCountDiffers)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.WaitForMissionRows(3));
    auto* missions = world.Missions();
    // Kept to compare by address later: equal texts alone couldn't tell a reused row from a new
    // one.
    auto* firstRow = missions->Row(0);

    // The backend now has the second mission's first task done and a mission the cache lacks.
    json data = SampleLearningData(world);
    // This takes the second mission from 0/5 to 1/5, so its row has to move on to the second task.
    data[1]["tasks"][0]["Completed"] = true;
    data[1]["Name"] = "Lead a sales call";
    // Copied from the third mission but given its own ContentfulId, so it is a further mission and
    // not a repeat of one in the cache.
    json extra = data[2];
    extra["ContentfulId"] = "al-mission-new";
    extra["Name"] = "Brand new";
    data.push_back(extra);
    world.backend->learning().SetLearningData(world.trainee, 501, data);
    // The answer is held so the list can be seen before it arrives.
    world.server.InjectFault("GET", kLearningData, devserver::Fault{.delaySeconds = 0.5, .times = 1});

    world.Navigation()->OpenPanel("Training");
    world.Settle(5);
    // Counted after leaving the panel and settling, so that what is added from here on belongs to
    // the next entry.
    const int listings = missions->Listings();
    world.Navigation()->OpenPanel("Missions");
    world.Settle(2);
    // This has to be checked while the answer is still held back for its half second, otherwise a
    // redraw from the answer would be counted as one from the cache.
    EXPECT_EQ(missions->Listings(), listings) << "the rows stand: nothing drawn before the answer";
    ASSERT_TRUE(world.RunUntil([&] { return missions->Listings() == listings + 1; }, 10));
    world.Settle(3);
    EXPECT_EQ(missions->RowCount(), 3) << "a mission new on the backend waits for a cache reset";
    EXPECT_EQ(missions->Row(0), firstRow) << "rows are reused";
    // Title, task and count come from the new answer. The step line still says "Lead a call",
    // since the test changed the mission's Name and left its tasks' texts alone.
    EXPECT_EQ(world.TextsOf(missions->Row(1)->gameObject()),
              "Lead a sales call|Call survey|Step 2 of Lead a call|1/5|Play");
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());

    // A new run starts without rows: the cache is drawn at once, then again with the answer.
    world.EndRun();
    ASSERT_TRUE(world.RunToMain());
    world.server.InjectFault("GET", kLearningData, devserver::Fault{.delaySeconds = 0.5, .times = 1});
    world.Navigation()->OpenPanel("Missions");
    world.Settle(3);
    // The earlier pointer belongs to the run that has ended, so the panel is looked up again. Its
    // listings count from zero: one for the cache, then a second for the answer.
    missions = world.Missions();
    EXPECT_EQ(missions->Listings(), 1);
    EXPECT_EQ(missions->RowCount(), 3);
    ASSERT_TRUE(world.RunUntil([&] { return missions->Listings() == 2; }, 10));
}

// Both modules are shown by the same panel in one run, so the three rows of the first are still
// there when the second, with a single mission, is listed.
TEST(MissionsPanel, SurplusRowsGoWhenTheModuleHasFewerMissions)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.WaitForMissionRows(3));
    ASSERT_TRUE(world.ui->Tap(world.Missions()->_backButton->gameObject()));
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanelName() == "ActionLearning"; }, 5));
    // The indicator may still block input after the panel has changed, and a tap made then
    // wouldn't reach the module's row.
    ASSERT_TRUE(world.WaitUntilTappable());
    ASSERT_TRUE(world.ui->TapLabel("Store visits"));
    ASSERT_TRUE(world.WaitForMissionRows(1));
    world.Settle(2);
    EXPECT_EQ(world.Missions()->RowCount(), 1);
    // The first 17 characters are exactly the title "First store visit", so the check doesn't
    // depend on the texts that follow it in the row.
    EXPECT_EQ(world.TextsOf(world.Missions()->Row(0)->gameObject()).substr(0, 17), "First store visit");
    EXPECT_EQ(ScenesManager::RecentActionLearningPanel(), "Missions");
}

TEST(MissionsPanel, WithNoModuleChosenInMemoryOrCacheTheActionLearningPanelOpens)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    world.Navigation()->OpenPanel("Missions");
    world.Settle(5);
    EXPECT_EQ(world.OpenPanelName(), "ActionLearning");
    // The redirect is decided without asking the backend, which a count of zero shows.
    EXPECT_EQ(world.Count("GET", kLearningData), 0u);
}

TEST(MissionsPanel, AFailedRefreshEndsTheIndicatorAndItsRetryListsTheMissions)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.WaitForMissionRows(3));
    world.Navigation()->OpenPanel("Training");
    world.Settle(3);

    // The fault applies once, so the refresh on entry fails and the request made by the retry gets
    // the normal answer.
    world.server.InjectFault("GET", kLearningData, devserver::Fault{.status = 500, .times = 1});
    std::function<void()> retry;
    auto connection = PersistentService::Instance()->OnDownloadErrorEvent.Connect(
        [&](std::function<void()> r) { retry = std::move(r); });
    const int listings = world.Missions()->Listings();
    world.Navigation()->OpenPanel("Missions");
    // The handler fills this variable when the error event fires, so a callable retry is the sign
    // that the failure has been reported.
    ASSERT_TRUE(world.RunUntil([&] { return static_cast<bool>(retry); }, 10));
    world.Settle(3);
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    retry();
    // Exactly one more listing than before the entry: the failed refresh drew nothing and the
    // retry drew once.
    ASSERT_TRUE(world.RunUntil([&] { return world.Missions()->Listings() == listings + 1; }, 10));
    world.Settle(3);
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
}

TEST(MissionsPanel, TheRestRoadFetchesEachMediumOnceThenSavesAndLists)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    // A company without a content base URL (the module archives came before).
    PersistentService::Instance()->SetBaseAssetUrl("");
    ASSERT_TRUE(world.OpenActionLearning());
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.WaitForMissionRows(3));
    EXPECT_EQ(world.OpenPanelName(), "Missions");
    // No archive request at all shows that the empty base URL led to the REST road, since the rows
    // would look the same on either road.
    EXPECT_EQ(world.Count("GET", "/content/en-US/AL1-tasks.zip"), 0u);
    EXPECT_EQ(world.Count("GET", kLearningData), 1u);
    // The three missions share one background and the tasks one conversation file.
    EXPECT_EQ(world.Count("GET", "/sp/almissionbg1/h43/bg.jpg"), 1u);
    EXPECT_EQ(world.Count("GET", "/sp/altaskconv1/h44/watch.xml"), 1u);
    EXPECT_EQ(world.Count("GET", "/sp/almission2/h62/icon.png"), 1u);
    auto missions = world.Missions()->Missions();
    auto icon = missions->listMissionModel[1]->IconData();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(platform::File::Exists(icon->filePath)) << icon->filePath;
    ASSERT_TRUE(platform::WriteBehind::Current()->Flush());
    EXPECT_TRUE(std::filesystem::exists(world.DataFolder() + "/combinedModules/AssetsAL1.zarvo"));
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
}

TEST(MissionsPanel, TheListComesBackWhereItWasAfterATaskPageTheConversationAndAnotherEntry)
{
    MissionsWorld world;
    // A module with a dozen missions, so that the list scrolls: every other one has its first two
    // tasks done and shows a task page, the others show a conversation. Fetched from the backend,
    // so that the conversation files are on disk.
    json data = SampleLearningData(world);
    json many = json::array();
    for (int i = 0; i < 12; ++i) {
        // Every copy gets its own ContentfulId and name, so the twelve count as separate missions
        // although their tasks are alike.
        json mission = data[1];
        mission["ContentfulId"] = "al-mission-long-" + std::to_string(i);
        mission["Name"] = "Long mission " + std::to_string(i + 1);
        // Odd indices have two tasks done and so show the third, "Write the recap". Even ones have
        // none done and show the first, "Run the opening". Neighbouring rows therefore offer both
        // kinds of task wherever the list is scrolled.
        if (i % 2 == 1)
            for (int t : {0, 1})
                mission["tasks"][t]["Completed"] = true;
        many.push_back(mission);
    }
    // Set before the run starts, so the run cannot have loaded the sample's three missions first.
    world.backend->learning().SetLearningData(world.trainee, 501, many);
    ASSERT_TRUE(world.RunToMain());
    PersistentService::Instance()->SetBaseAssetUrl("");
    ASSERT_TRUE(world.OpenActionLearning());
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.WaitForMissionRows(12));
    auto* scroll = world.Missions()->_missionScrollRect.Get();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 0.01f) << "a new module starts at the top";

    // The play button of a row on screen whose shown task is `task`.
    auto playOnScreen = [&](const std::string& task) -> engine::GameObject* {
        auto* missions = world.Missions();
        // Searches from the top and returns the first match, or null when no such button can be
        // tapped at the current scroll position.
        for (int i = 0; i < missions->RowCount(); ++i) {
            auto* row = missions->Row(i);
            auto* play = row->_playButton->gameObject();
            if (row->_missionTitle->text() == task && world.IsReachable(play))
                return play;
        }
        return nullptr;
    };
    // A row counts when a tap at its centre would reach it, so one that is mostly clipped at an
    // edge is left out. The indices come out in ascending order, which makes the first the topmost
    // row.
    auto rowsOnScreen = [&] {
        std::vector<int> rows;
        for (int i = 0; i < world.Missions()->RowCount(); ++i)
            if (world.IsReachable(world.Missions()->Row(i)->gameObject()))
                rows.push_back(i);
        return rows;
    };

    // The trainee scrolls down part of the way, opens a task page there and closes it.
    scroll->SetVerticalNormalizedPosition(0.4f);
    world.Settle(2);
    EXPECT_NEAR(ScenesManager::Instance()->RecentMissionScrollVerticalValue, 0.4f, 0.01f);
    const auto shownRows = rowsOnScreen();
    ASSERT_FALSE(shownRows.empty());
    EXPECT_NE(shownRows.front(), 0) << "scrolled away from the top";
    auto* play = playOnScreen("Write the recap");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(world.ui->Tap(play));
    auto* page = world.WaitForPage();
    ASSERT_NE(page, nullptr);
    // Taken while the page is still open, so the refresh that follows the closing can't slip by
    // uncounted.
    const int listings = world.Missions()->Listings();
    ASSERT_TRUE(page->RequestClose());
    ASSERT_TRUE(world.RunUntil([&] { return world.Missions()->Listings() > listings; }, 10))
        << "the list is refreshed once the page has closed";
    ASSERT_TRUE(world.WaitUntilTappable());
    world.Settle(5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.4f, 0.01f);
    // The normalized position is relative to the content's height, so the same 0.4 could show
    // other rows if the height had changed. Comparing the rows rules that out.
    EXPECT_EQ(rowsOnScreen(), shownRows);

    // A conversation from a row on screen; back on Main the list is where it was.
    play = playOnScreen("Run the opening");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(world.ui->Tap(play));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    ASSERT_TRUE(world.QuitConversation());
    ASSERT_TRUE(world.WaitForMissionRows(12));
    world.Settle(5);
    // The conversation ran in another scene, so the scroll rect from before it can't be used on
    // the Main scene that was opened afterwards.
    scroll = world.Missions()->_missionScrollRect.Get();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.4f, 0.01f);
    EXPECT_EQ(rowsOnScreen(), shownRows);

    // Leaving the panel keeps the place for the next entry.
    world.Navigation()->OpenPanel("Training");
    world.Settle(5);
    world.Navigation()->OpenPanel("Missions");
    // Entering the panel starts a refresh, and the position is judged only after that has ended,
    // as a redraw could still move the list.
    ASSERT_TRUE(world.RunUntil([] { return !LoadingIndicatorPresenter::Instance()->IsPlaying(); }, 10));
    world.Settle(5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.4f, 0.01f);
}

TEST(MissionsPanel, AModuleTapStoresTheModuleAndPlaysTheIntroductionFirstWhileItIsOpen)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    // The rows carry the modules' thumbnails.
    auto* row = world.ui->FindByLabel("Store visits")->GetComponentInParent<ActionLearningItemPresenter>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->_thumbnail->sprite());
    auto stored = world.ActionLearning()->ActionModules[1]->ThumbnailImageData()->Sprite();
    ASSERT_TRUE(stored);
    EXPECT_EQ(row->_thumbnail->sprite()->texture()->width(), stored->texture()->width());

    auto learning = world.ActionLearning();
    ASSERT_TRUE(learning->Task0);
    // The trainee is past the introduction, so it is reopened here. With it open, the tap must
    // lead to the conversation instead of the Missions panel.
    learning->Task0->Completed = false;
    ScenesManager::Instance()->RecentMissionScrollVerticalValue = 0.25f;
    ASSERT_TRUE(world.ui->TapLabel("Store visits"));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 10));
    // Compares the pointers, so the opened task must be the very object held by the model, not an
    // equal copy.
    EXPECT_EQ(PersistentService::Instance()->GetMissionDataModel()->OpenedTask(), learning->Task0);
    EXPECT_EQ(ScenesManager::Instance()->RecentMissionScrollVerticalValue, 1.0f) << "a new module's list";

    // The module was stored: the next run's Missions panel lists its missions.
    world.EndRun();
    ASSERT_TRUE(world.RunToMain());
    world.Navigation()->OpenPanel("Missions");
    ASSERT_TRUE(world.WaitForMissionRows(1));
    EXPECT_EQ(world.TextsOf(world.Missions()->Row(0)->gameObject()).substr(0, 17), "First store visit");
}

TEST(MissionsPanel, AModuleTagThatIsNotOnePlainNameStopsTheRoadWithItsRetry)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenActionLearning());
    auto* popup = engine::FindObjectOfType<RetryDownloadPopup>(true);
    ASSERT_NE(popup, nullptr);
    int offers = 0;
    auto connection = PersistentService::Instance()->OnDownloadErrorEvent.Connect(
        [&](const std::function<void()>&) { ++offers; });
    // The tag names the cache, the archive and its mission list inside the data folder. Each
    // refused tag leaves the popup's retry, which runs the road again with the next one.
    auto module = world.ActionLearning()->ActionModules[0];
    module->Tag = "../AL1";
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    // Each pass checks the refusal of the tag set before it, then sets the next one and retries.
    // The passes thus cover "../AL1", "AL1/x", ".." and the empty tag, while "AL1" is set in the
    // last pass and judged after the loop.
    for (const char* next : {"AL1/x", "..", "", "AL1"}) {
        ASSERT_TRUE(world.RunUntil([&] { return offers > 0 && popup->HasRetry(); }, 10)) << module->Tag;
        world.Settle(3);
        EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying()) << module->Tag;
        // The counts stay at zero through all passes: a tag is refused before any request for the
        // learning data or an archive goes out.
        EXPECT_EQ(world.Count("GET", kLearningData), 0u);
        EXPECT_EQ(world.Count("GET", "-tasks.zip"), 0u);
        module->Tag = next;
        // Must come before the tap. The retry may raise the next offer, and a reset after it would
        // wipe that out and leave the wait above without its signal.
        offers = 0;
        ASSERT_TRUE(world.ui->Tap(popup->_retryButton->gameObject()));
    }
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Error, "E36010001"));
    // A plain tag again: the same retry fetches and lists the missions.
    ASSERT_TRUE(world.WaitForMissionRows(3));
    // Still zero since the reset in the last pass, so the plain tag raised no further offer.
    EXPECT_EQ(offers, 0);
}

TEST(MissionsPanel, AFailedMediumOnTheRestRoadEndsTheIndicatorSavesNothingAndItsRetryLists)
{
    MissionsWorld world;
    ASSERT_TRUE(world.RunToMain());
    PersistentService::Instance()->SetBaseAssetUrl("");
    ASSERT_TRUE(world.OpenActionLearning());
    world.server.InjectFault("GET", "/sp/almission2/h62/icon.png",
                             devserver::Fault{.status = 500, .times = 1});
    std::function<void()> retry;
    auto connection = PersistentService::Instance()->OnDownloadErrorEvent.Connect(
        [&](std::function<void()> r) { retry = std::move(r); });
    ASSERT_TRUE(world.ui->TapLabel("Coaching on the job"));
    ASSERT_TRUE(world.RunUntil([&] { return static_cast<bool>(retry); }, 10));
    world.Settle(3);
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    // The learning data had arrived and only one icon failed, yet no mission is listed: the rows
    // wait until all media are there.
    EXPECT_EQ(world.Missions()->RowCount(), 0);
    const std::string cache = world.DataFolder() + "/combinedModules/AssetsAL1.zarvo";
    EXPECT_FALSE(std::filesystem::exists(cache));
    retry();
    ASSERT_TRUE(world.WaitForMissionRows(3));
    EXPECT_TRUE(std::filesystem::exists(cache));
    // One request that failed and one from the retry.
    EXPECT_EQ(world.Count("GET", "/sp/almission2/h62/icon.png"), 2u);
}
