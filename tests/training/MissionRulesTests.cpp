// The mission screens' rules that need no scene: the merge of a fresh answer into cached
// missions, the media of a list, the task shown and the task-opening road.
#include "model/records/MissionItemModel.h"
#include "training/missions/MissionContent.h"
#include "training/missions/MissionProgress.h"
#include "training/missions/TaskOpening.h"

#include <gtest/gtest.h>

namespace {

// Feeds records built in memory to the mission functions and compares the returned lists, texts
// and choices, so no engine or driver is started. Task and Mission make records whose names follow
// from their ids, which lets a check tell an untouched value from a merged one. The merge is the
// one call here that changes its input; the others are judged by what they return. Rules with many
// combinations are laid out as tables, and each row prints its inputs when it fails.
std::shared_ptr<TaskItemModel> Task(const std::string& id, bool completed = false,
                                    const std::string& name = {})
{
    auto task = std::make_shared<TaskItemModel>();
    task->ContentfulId = id;
    task->TaskName = name.empty() ? "task " + id : name;
    task->Completed = completed;
    return task;
}

// The list of tasks is moved in, but its entries are shared pointers: a test that keeps its own
// pointer to a task still changes the one inside the mission.
std::shared_ptr<MissionItemModel> Mission(const std::string& id,
                                          std::vector<std::shared_ptr<TaskItemModel>> tasks)
{
    auto mission = std::make_shared<MissionItemModel>();
    mission->ContentfulId = id;
    mission->Name = "mission " + id;
    mission->tasks = std::move(tasks);
    return mission;
}

TEST(MissionMerge, TheAnswerRenamesAndUpdatesTasksByContentIdAndTheCacheKeepsItsShape)
{
    // The tag and the conversation address are set on the cached task only to differ from the
    // answer's, so the checks below can show which side won.
    auto kept = Task("t1");
    kept->Tag = "AL1_1_1";
    kept->XmlChatmapperUrl = "//media/a/b/c/call.xml";
    MissionContent::Missions cached{Mission("m1", {kept, Task("t2")}), Mission("m2", {Task("t3")})};
    cached[0]->IsLocked = true;

    auto freshTask = Task("t1", true, "Renamed task");
    freshTask->Description = "New description";
    freshTask->TaskId = 77;
    freshTask->Url = "https://pages.example/t1.zip";
    freshTask->SurveyUrl = "https://survey.example/t1";
    freshTask->CustomBaseUrl = "https://base.example";
    freshTask->Tag = "OTHER_9_9"; // not a field the merge takes
    // An empty address in the answer must not wipe the cached one.
    freshTask->XmlChatmapperUrl = "";
    // The answer leaves out t2, which has to stay in the cached mission with its old values.
    auto fresh0 = Mission("m1", {freshTask});
    fresh0->Name = "Renamed mission";
    fresh0->Completed = true; // the mission's own flags stay cached
    // A task of another mission in the answer still matches by its id; a mission only the
    // answer has is not added.
    auto fresh1 = Mission("m9", {Task("t3", true, "Moved task")});
    // Changes the cached list in place. Missions and tasks are matched separately: m2 has no
    // counterpart and keeps its name, while its task t3 is found under the answer's m9 and is
    // renamed.
    MissionContent::MergeFresh(cached, {fresh0, fresh1});

    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0]->Name, "Renamed mission");
    EXPECT_FALSE(cached[0]->Completed);
    EXPECT_TRUE(cached[0]->IsLocked);
    EXPECT_EQ(cached[1]->Name, "mission m2") << "no answer of its id: the name stays";
    const auto& t1 = *cached[0]->tasks[0];
    EXPECT_EQ(t1.TaskName, "Renamed task");
    EXPECT_EQ(t1.Description, "New description");
    EXPECT_EQ(t1.TaskId, 77);
    EXPECT_TRUE(t1.Completed);
    EXPECT_EQ(t1.Url, "https://pages.example/t1.zip");
    EXPECT_EQ(t1.SurveyUrl, "https://survey.example/t1");
    EXPECT_EQ(t1.CustomBaseUrl, "https://base.example");
    EXPECT_EQ(t1.Tag, "AL1_1_1");
    EXPECT_EQ(t1.XmlChatmapperUrl, "//media/a/b/c/call.xml");
    EXPECT_EQ(cached[0]->tasks[1]->TaskName, "task t2") << "unmatched tasks keep their values";
    EXPECT_EQ(cached[1]->tasks[0]->TaskName, "Moved task");
    EXPECT_EQ(cached[0]->tasks.size(), 2u);
}

TEST(MissionMedia, EachUrlOnceInListOrderAndTheBackgroundFromBothItsUrls)
{
    auto t1 = Task("t1");
    t1->XmlChatmapperUrl = "//h/sp/conv/h1/call.xml";
    auto screen = std::make_shared<ContextScreenData>();
    screen->ImageUrl = "//h/sp/ctx/h2/why.png";
    // The empty entry has to be skipped without ending the list.
    t1->ContextScreens = {screen, nullptr};
    t1->AudioArchiveUrl = "//h/sp/audio/h3/lines.zip";
    auto m1 = Mission("m1", {t1});
    m1->IconUrl = "//h/sp/icon/h4/icon.png";
    m1->BackgroundUrl = "//h/sp/bg/h5/bg.jpg";
    m1->ShortDescriptionImageUrl = "//h/sp/short/h6/short.png";
    auto t2 = Task("t2");
    t2->XmlChatmapperUrl = "//h/sp/conv/h1/call.xml"; // shared: fetched once
    auto m2 = Mission("m2", {t2});
    m2->IconUrl = "//h/sp/icon/h4/icon.png";
    m2->BackgroundUrl = "//h/sp/bg2/h7/bg.jpg";
    m2->ShortDescriptionImageUrl = "//h/sp/bg2/h7/bg.jpg";

    model::MediaPlaceholders media;
    // With an asset already held under the archive's address, that address is missing from the
    // expected list, although t1 names it.
    media.Set("//h/sp/audio/h3/lines.zip",
              std::make_shared<ContentfulAsset>("//h/sp/audio/h3/lines.zip", false));
    // The first mission gives icon, background, short picture, conversation and context picture,
    // in that order. The second adds only its background: its icon and conversation are repeats,
    // and its short picture has the background's address.
    EXPECT_EQ(MissionContent::MediaUrls({m1, m2}, &media),
              (std::vector<std::string>{"//h/sp/icon/h4/icon.png", "//h/sp/bg/h5/bg.jpg",
                                        "//h/sp/short/h6/short.png", "//h/sp/conv/h1/call.xml",
                                        "//h/sp/ctx/h2/why.png", "//h/sp/bg2/h7/bg.jpg"}));

    // The background record is the short-description picture's.
    auto records = MissionContent::MediaRecords({m1});
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[1].second, "//h/sp/short/h6/short.png");
    // A record pairs the object that belongs to the picture with the address to load it from.
    EXPECT_EQ(records[1].first, m1->BackgroundImageData());
}

TEST(MissionMedia, AssetIdsAndArchiveFileNames)
{
    // The id is the second path part after the host, but only when a hash and a file name follow
    // it; shorter paths give "". The archive name is the last part with the query cut off, so
    // "pic.jpg?fm=jpg&q=50" becomes "pic.jpg".
    const struct {
        std::string url, assetId, archiveName;
    } cases[] = {
        {"//images.example/space/asset1/hash/pic.png", "asset1", "pic.png"},
        {"https://images.example/space/asset2/hash/pic.jpg?fm=jpg&q=50", "asset2", "pic.jpg"},
        {"//images.example/space/asset3/hash/lines.zip", "asset3", "lines.zip"},
        {"//images.example/space/pic.png", "", "pic.png"},
        {"//images.example/pic.png", "", "pic.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MissionContent::AssetId(c.url), c.assetId) << c.url;
        EXPECT_EQ(MissionContent::ArchiveFileName(c.url), c.archiveName) << c.url;
    }
}

TEST(MissionProgressShown, TheTaskAtTheCompletedCountModuloFiveOrTheLastOne)
{
    // Turns a null result into "none", so that the mission without tasks can be checked like the
    // others.
    auto names = [](const MissionItemModel& mission) {
        auto task = MissionProgress::ShownTask(mission);
        return task ? task->TaskName : std::string("none");
    };
    // Five tasks of which the first ones are done: five(2) has tasks 1 and 2 done, and 2 modulo 5
    // is index 2, which is "task 3".
    auto five = [](int done) {
        std::vector<std::shared_ptr<TaskItemModel>> tasks;
        for (int i = 0; i < 5; ++i)
            tasks.push_back(Task(std::to_string(i + 1), i < done));
        return Mission("m", tasks);
    };
    EXPECT_EQ(names(*five(0)), "task 1");
    EXPECT_EQ(names(*five(2)), "task 3");
    EXPECT_EQ(names(*five(5)), "task 1") << "a completed mission shows its first task again";
    EXPECT_EQ(MissionProgress::Text(*five(2)), "2/5");
    // Unlike the shown task, the first open task is null when everything is done, so the two
    // cannot stand in for each other.
    EXPECT_EQ(MissionProgress::FirstOpenTask(*five(5)), nullptr);
    // A short mission: three of three done points past its tasks, so the last one shows.
    auto shortMission = Mission("s", {Task("a", true), Task("b", true), Task("c", true)});
    // 3 modulo 5 is 3, one past the last index 2 of this mission, which is why the result falls
    // back to the last task.
    EXPECT_EQ(names(*shortMission), "task c");
    EXPECT_EQ(MissionProgress::Text(*shortMission), "3/3");
    EXPECT_EQ(names(*Mission("empty", {})), "none");
    // The second "_" field of the mission tag.
    EXPECT_EQ(MissionProgress::MissionNumber("S1_2"), "2");
    // The field is taken as text between the underscores, not read as a number; a tag without an
    // underscore has no second field and gives "".
    EXPECT_EQ(MissionProgress::MissionNumber("S1_m3_x"), "m3");
    EXPECT_EQ(MissionProgress::MissionNumber("S1"), "");
}

TEST(TaskOpeningRule, SurveyConversationPageOrNothingByTheTaskAndTheHost)
{
    using Road = TaskOpening::Road;
    // The survey needs the in-app flag, an address and a host, and then goes before the
    // conversation. The conversation needs only its own address. The page comes last and needs an
    // address and a host. The first two rows differ in the in-app flag alone and end on different
    // roads.
    const struct {
        bool inApp;
        const char* survey;
        const char* conversation;
        const char* url;
        bool host;
        Road road;
    } cases[] = {
        {true, "https://s", "//c", "https://p", true, Road::Survey},
        {false, "https://s", "//c", "https://p", true, Road::Conversation},
        {true, "", "//c", "https://p", true, Road::Conversation},
        {true, "https://s", "", "https://p", true, Road::Survey},
        {false, "", "", "https://p", true, Road::Page},
        {false, "", "", "", true, Road::Nothing},
        // Without a page host surveys and pages open nothing; the conversation still starts.
        {true, "https://s", "//c", "https://p", false, Road::Conversation},
        {true, "https://s", "", "https://p", false, Road::Nothing},
        {false, "", "", "https://p", false, Road::Nothing},
    };
    for (const auto& c : cases) {
        // A new task for each row, so no address is carried over from the row before.
        TaskItemModel task;
        task.UseInAppBrowser = c.inApp;
        task.SurveyUrl = c.survey;
        task.XmlChatmapperUrl = c.conversation;
        task.Url = c.url;
        EXPECT_EQ(TaskOpening::RoadOf(task, c.host), c.road)
            << c.inApp << " " << c.survey << " " << c.conversation << " " << c.url << " " << c.host;
    }
}

} // namespace
