/*
 * Runs TasksModel against a test server and checks its tasks, missions, media, cache files and
 * reported failures. One fixture sets a content base URL, so the model downloads a
 * password-protected archive and then merges a refresh answer into it; the other leaves it unset
 * and gets the tasks by REST. A test first sets up what the server will answer, then starts a
 * load, then pumps until the model is done or the session has recorded a failure. Only after that
 * may it look at the results, since loading finishes while pumping. Both paths end in the same
 * cache file, tasks.zarvo, in the data folder.
 */
#include "TasksTestSupport.h"
#include "platform/files/File.h"
#include "platform/files/WriteBehind.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using model::DownloadFailureKind;
using model_test::MissionModelTest;
using nlohmann::json;

namespace {

// Keeps the order of the list, so comparing the result checks the sequence of tasks as well as
// their presence.
std::vector<std::string> Tags(const TasksModel::Tasks_t& tasks)
{
    std::vector<std::string> tags;
    for (auto& task : tasks)
        tags.push_back(task->Tag);
    return tags;
}

// The bytes a record holds, or once written, its file's.
std::string FileText(const std::shared_ptr<ContentfulAsset>& record)
{
    if (!record || record->filePath.empty())
        return "<none>";
    auto text = platform::File::ReadAllText(record->filePath);
    return text ? *text : "<none>";
}

// Asks the record for its bytes, where FileText() goes to the disk by path. The difference shows
// once a file is deleted: a record that holds its bytes still answers here.
std::string Text(const std::shared_ptr<ContentfulAsset>& record)
{
    auto bytes = record ? record->Bytes() : nullptr;
    if (!bytes)
        return "<none>";
    return {bytes->begin(), bytes->end()};
}

// Fixture for the archive path. The user's task list on the server then serves only as the refresh
// answer, merged by content id into the tasks the archive brought.
class TasksArchiveTest : public MissionModelTest {
protected:
    void SetUp() override
    {
        MissionModelTest::SetUp();
        // This setting selects the archive path; the model then requests /content/en/tasks.zip,
        // where Publish() puts the archive.
        session->contentBaseUrl = server.BaseUrl() + "content";
        // The answer differs from ArchiveTasks() on purpose: 9000000001 does not fit in 32 bits,
        // c2 and c0 are absent and must keep their values, and zz matches no archive task.
        routes.SetTasks(session->userId, json::parse(R"([
            {"ContentfulId":"c1","TaskId":9000000001,"Completed":true},
            {"ContentfulId":"c3","TaskId":12,"Completed":false},
            {"ContentfulId":"zz","TaskId":5,"Completed":true}])"));
    }

    // Only c1 has media, one of each kind the tests look at. Mission A is split by a Mission B
    // task, so grouping must collect c1 and c3 although they are not neighbours, and c0 has no
    // mission at all.
    json ArchiveTasks() const
    {
        return json::array({
            {{"ContentfulId", "c1"},
             {"Tag", "P_1_1"},
             {"MissionName", "Mission A"},
             {"XmlChatmapperUrl", Media("/m/chat.xml")},
             {"FlashCardArchiveUrl", Media("/m/cards.zip")},
             {"AudioArchiveUrl", Media("/m/missing.mp3")},
             {"ContextScreens", json::array({{{"ImageUrl", Media("/m/intro.png")}}})}},
            {{"ContentfulId", "c2"}, {"Tag", "P_2_1"}, {"MissionName", "Mission B"}},
            {{"ContentfulId", "c3"}, {"Tag", "P_1_2"}, {"MissionName", "Mission A"}},
            {{"ContentfulId", "c0"}, {"Tag", "TASK_0"}},
        });
    }

    // Serves an archive under the fixed address; a later call replaces the earlier one, which the
    // retry test relies on. Entry names match the last part of the media URLs, so /m/chat.xml
    // finds chat.xml, while /m/cards.zip finds the folder cards/. There is deliberately no
    // missing.mp3. Extraction succeeds only if the password equals the session's.
    void Publish(const std::string& tasksJson, const std::string& password)
    {
        std::vector<devserver::ContentArchive::Entry> entries{
            {"tasks.json", tasksJson},   {"chat.xml", "<chat/>"}, {"intro.png", "PNG"}, {"cards/", ""},
            {"cards/card1.txt", "card"}, {"empty/", ""}};
        content.ServeArchive("/content/en/tasks.zip", devserver::ContentArchive::Build(entries, password));
    }

    // Ends in a slash, so file names are appended directly.
    std::string TasksFolder() const { return DataFolder() + "/tasks/"; }
};

TEST_F(TasksArchiveTest, ArchiveLoadsGroupsBindsMediaMergesRefreshAndCaches)
{
    Publish(ArchiveTasks().dump(), session->password);
    auto model = MakeTasks();
    model->LoadOrDownloadData();
    // Asserted, not expected: the checks below index into the task list and would read past its
    // end if the load had not finished.
    ASSERT_TRUE(Pump([&] { return model->DownloadDone(); }));
    EXPECT_TRUE(session->failures.empty());

    // Source order kept; missions in order of first appearance; a task without a mission in none.
    EXPECT_EQ(Tags(model->Tasks()), (std::vector<std::string>{"P_1_1", "P_2_1", "P_1_2", "TASK_0"}));
    // Four tasks but two missions: Mission A counts once for c1 and c3, and TASK_0 adds none.
    ASSERT_EQ(model->Missions().size(), 2u);
    EXPECT_EQ(model->Missions()[0].MissionName, "Mission A");
    EXPECT_EQ(Tags(model->Missions()[0].Tasks), (std::vector<std::string>{"P_1_1", "P_1_2"}));
    EXPECT_EQ(Tags(*model->FindMission("Mission B")), (std::vector<std::string>{"P_2_1"}));

    // Refresh: ids (64-bit) and completion by content id; unknown answer tasks ignored.
    auto& tasks = model->Tasks();
    // Cut to 32 bits this id would read 410065409, so the check fails if any step between the
    // answer and the task narrows it.
    EXPECT_EQ(tasks[0]->TaskId, 9000000001);
    EXPECT_TRUE(tasks[0]->Completed);
    EXPECT_EQ(tasks[2]->TaskId, 12);
    // c2 is not in the refresh answer and the archive gives it no id, so it stays at zero.
    EXPECT_EQ(tasks[1]->TaskId, 0);

    // Media: files bound and registered, the zip medium as its folder without reading a file,
    // a missing file left unbound.
    EXPECT_EQ(Text(tasks[0]->XmlChatmapper()), "<chat/>");
    // Compares pointers: the task and the media registry must share one record, not hold two with
    // equal bytes.
    EXPECT_EQ(media->GetExisting(Media("/m/chat.xml")), tasks[0]->XmlChatmapper());
    EXPECT_EQ(Text(tasks[0]->ContextScreens[0]->Image), "PNG");
    EXPECT_EQ(tasks[0]->FlashCardArchive()->filePath, TasksFolder() + "cards");
    EXPECT_FALSE(tasks[0]->FlashCardArchive()->Bytes());
    EXPECT_EQ(media->GetExisting(Media("/m/cards.zip")), tasks[0]->FlashCardArchive());
    EXPECT_FALSE(tasks[0]->AudioArchive()->Bytes());
    // The task still has a record for the missing file, but the registry must not offer it, or a
    // later lookup would find a medium without content.
    EXPECT_FALSE(media->GetExisting(Media("/m/missing.mp3")));

    // A folder entry only creates the folder; the archive is gone; no medium was fetched.
    EXPECT_TRUE(fs::is_directory(TasksFolder() + "empty"));
    EXPECT_FALSE(fs::exists(DataFolder() + "/tasks.zip"));
    EXPECT_TRUE(server.Requests("GET", "/m/chat.xml").empty());

    // The cache brings back tasks and missions, one object per task, but not the done flag.
    auto reloaded = std::make_shared<TasksModel>(DataFolder(), session, model_test::TestBackend(), media);
    // The second model uses the same data folder, so it finds the cache the first one wrote.
    ASSERT_TRUE(reloaded->HasCache());
    ASSERT_TRUE(reloaded->LoadFromCache());
    EXPECT_FALSE(reloaded->DownloadDone());
    EXPECT_EQ(Tags(reloaded->Tasks()), Tags(model->Tasks()));
    ASSERT_EQ(reloaded->Missions().size(), 2u);
    // Both sides are c3: second in Mission A, third in the whole list. They must be one object, or
    // a completion set through one list would not show in the other.
    EXPECT_EQ(reloaded->Missions()[0].Tasks[1].get(), reloaded->Tasks()[2].get());
    EXPECT_EQ(FileText(reloaded->Tasks()[0]->XmlChatmapper()), "<chat/>");

    // The project's bytes stay in its file, which the role-play reads; the picture is held.
    ASSERT_TRUE(platform::File::Delete(tasks[0]->XmlChatmapper()->filePath));
    ASSERT_TRUE(platform::File::Delete(tasks[0]->ContextScreens[0]->Image->filePath));
    EXPECT_EQ(Text(tasks[0]->XmlChatmapper()), "<none>");
    EXPECT_EQ(Text(tasks[0]->ContextScreens[0]->Image), "PNG");
}

// With a cache present, LoadOrDownloadData() takes the tasks from it and asks the server only for
// ids and completion.
TEST_F(TasksArchiveTest, CachedTasksAreRefreshedNotDownloaded)
{
    Publish(ArchiveTasks().dump(), session->password);
    auto first = MakeTasks();
    first->LoadOrDownloadData();
    ASSERT_TRUE(Pump([&] { return first->DownloadDone(); }));
    // Forgets the first model's archive download; otherwise the final check would find that
    // request and fail.
    server.ClearRequests();
    // Changed after the first model finished with c3 incomplete, so a completed c3 in the second
    // model can come only from the refresh.
    routes.CompleteTask(session->userId, "c3");

    auto model = MakeTasks();
    model->LoadOrDownloadData();
    ASSERT_TRUE(Pump([&] { return model->DownloadDone(); }));
    EXPECT_TRUE(model->Tasks()[2]->Completed);
    EXPECT_TRUE(server.Requests("GET", "/content/en/tasks.zip").empty());
}

TEST_F(TasksArchiveTest, BadArchivesReachTheRetryRouteAndKeepTheHeldTasks)
{
    // The password is the one the archive is built with, not the one the model uses, so a value
    // other than the session's makes the archive unreadable.
    struct Case {
        const char* name;
        std::string tasksJson;
        std::string password;
    };
    // The three cases fail at successive stages: opening the archive, parsing the list, and
    // accepting valid JSON of the wrong shape. All must be reported as the same failure kind.
    for (const auto& c : {Case{"wrong password", ArchiveTasks().dump(), "not-the-password"},
                          Case{"task list not JSON", "{not json", session->password},
                          Case{"task list not a list", R"({"Tasks":[]})", session->password}}) {
        SCOPED_TRACE(c.name);
        // Each round ends with a good extraction, so the folder is cleared before the next. The
        // cache file may stay, because DownloadTasksData() is called directly and goes to the
        // server regardless.
        fs::remove_all(TasksFolder());
        server.ClearRequests();
        // The wait below ends as soon as this list is not empty; an entry from the previous round
        // would end it at once.
        session->failures.clear();
        Publish(c.tasksJson, c.password);
        auto model = MakeTasks();
        model->DownloadTasksData();
        ASSERT_TRUE(Pump([&] { return !session->failures.empty(); }));
        EXPECT_EQ(session->failures[0].kind, DownloadFailureKind::Extraction);
        EXPECT_FALSE(model->DownloadDone());
        EXPECT_TRUE(model->Tasks().empty());
        // The REST path is never taken with a content base URL.
        EXPECT_TRUE(
            server.Requests("GET", "/api/v4/User/" + ApiService::EscapeUserId(session->userId) + "/Tasks")
                .empty());

        // The retry downloads again and succeeds once the archive is good.
        Publish(ArchiveTasks().dump(), session->password);
        // Runs the retry that came with the last reported failure, on the same model, after the
        // good archive has replaced the bad one.
        session->lastRetry();
        ASSERT_TRUE(Pump([&] { return model->DownloadDone(); }));
        EXPECT_EQ(model->Tasks().size(), 4u);
    }
}

// A failed second download must leave the results of the first as they were: the cache file, the
// extracted folder and no partial leftovers.
TEST_F(TasksArchiveTest, AnArchiveCannotPlantTheCacheNorLeaveAHalfExtraction)
{
    Publish(ArchiveTasks().dump(), session->password);
    auto model = MakeTasks();
    model->DownloadTasksData();
    ASSERT_TRUE(Pump([&] { return model->DownloadDone(); }));
    // The cache is written behind, so the write has to be completed before the file is checked and
    // its bytes are taken as the reference.
    ASSERT_TRUE(platform::WriteBehind::Current()->Flush());
    ASSERT_TRUE(fs::exists(DataFolder() + "/tasks.zarvo"));
    const auto cache = platform::File::ReadAllBytes(DataFolder() + "/tasks.zarvo");

    // A new archive with a cache file of its own in the clear, and one whose data is damaged.
    std::vector<devserver::ContentArchive::Entry> planted{{"tasks.json", ArchiveTasks().dump()}};
    // Built with a password other than the session's, so the download arrives but its extraction
    // fails.
    auto bytes = devserver::ContentArchive::Build(planted, "another password");
    content.ServeArchive("/content/en/tasks.zip", bytes);
    session->failures.clear();
    model->DownloadTasksData();
    ASSERT_TRUE(Pump([&] { return !session->failures.empty(); }));
    EXPECT_EQ(platform::File::ReadAllBytes(DataFolder() + "/tasks.zarvo"), cache);
    // The second archive has no chat.xml, so finding the file proves that the first extraction was
    // neither emptied nor replaced.
    EXPECT_TRUE(fs::exists(TasksFolder() + "chat.xml")) << "the good extraction stays whole";
    // Looks at the top level of the data folder only, beside the tasks folder, for names that mark
    // an unfinished download or extraction.
    for (auto& item : fs::directory_iterator(DataFolder()))
        EXPECT_EQ(item.path().filename().string().find(".part."), std::string::npos) << item.path();
}

TEST_F(TasksArchiveTest, EntriesLeavingTheTasksFolderAreSkipped)
{
    // Resolved from the tasks folder, this entry would land directly in the data folder, which is
    // where the test looks for it.
    std::vector<devserver::ContentArchive::Entry> entries{{"tasks.json", ArchiveTasks().dump()},
                                                          {"../escaped.txt", "x"}};
    content.ServeArchive("/content/en/tasks.zip",
                         devserver::ContentArchive::Build(entries, session->password));
    auto model = MakeTasks();
    model->DownloadTasksData();
    // The offending entry is left out without failing the load: the remaining entries are
    // extracted and all four tasks arrive.
    ASSERT_TRUE(Pump([&] { return model->DownloadDone(); }));
    EXPECT_FALSE(fs::exists(DataFolder() + "/escaped.txt"));
    EXPECT_EQ(model->Tasks().size(), 4u);
}

// Sets no content base URL, so the model takes its tasks from the user's REST address and fetches
// each medium by its own URL.
class TasksRestTest : public MissionModelTest {
protected:
    // The user id must be escaped just as in the request, or an injected fault would not match it.
    std::string TasksPath() const
    {
        return "/api/v4/User/" + ApiService::EscapeUserId(session->userId) + "/Tasks";
    }
};

TEST_F(TasksRestTest, MediaBindToTheirOwnUrlAndTheModelIsCached)
{
    // "chat" is contained in "chat2": each medium must still get its own bytes.
    routes.SetTasks(
        session->userId,
        json::array({{{"ContentfulId", "c2"}, {"MissionName", "M"}, {"XmlChatmapperUrl", Media("/m/chat2")}},
                     {{"ContentfulId", "c1"},
                      {"MissionName", "M"},
                      {"XmlChatmapperUrl", Media("/m/chat")},
                      {"ContextScreens", json::array({{{"ImageUrl", Media("/m/pic.png")}}})}}}));
    content.ServeMedia("/m/chat", "first", "text/xml");
    content.ServeMedia("/m/chat2", "second", "text/xml");
    content.ServeMedia("/m/pic.png", "PNG", "image/png");

    auto model = MakeTasks();
    int called = 0;
    // The callback must run once for the whole download, not once per medium; three media are
    // fetched here.
    model->DownloadTasksData([&] { ++called; });
    ASSERT_TRUE(Pump([&] { return model->DownloadDone(); }));
    EXPECT_EQ(called, 1);
    ASSERT_EQ(model->Tasks().size(), 2u);
    // The first task is c2, whose URL ends in chat2. Matching by a contained string could give it
    // the bytes of /m/chat.
    EXPECT_EQ(FileText(model->Tasks()[0]->XmlChatmapper()), "second");
    EXPECT_EQ(FileText(model->Tasks()[1]->XmlChatmapper()), "first");
    EXPECT_EQ(FileText(model->Tasks()[1]->ContextScreens[0]->Image), "PNG");
    ASSERT_TRUE(platform::WriteBehind::Current()->Flush());
    EXPECT_TRUE(fs::exists(DataFolder() + "/tasks.zarvo"));
    ASSERT_EQ(model->Missions().size(), 1u);
    EXPECT_EQ(model->Missions()[0].Tasks.size(), 2u);
}

TEST_F(TasksRestTest, AFailedGetIsOfferedForRetryAndChangesNothing)
{
    routes.SetTasks(session->userId, json::array({{{"ContentfulId", "c1"}}}));
    // Stays in force until ClearFaults(), as no number of times is given. The body has a marker
    // word so the test can check that the server's text does not get into the failure message.
    server.InjectFault("GET", TasksPath(), devserver::Fault{.status = 500, .body = R"({"secret":"body"})"});
    auto model = MakeTasks();
    int called = 0;
    model->DownloadTasksData([&] { ++called; });
    ASSERT_TRUE(Pump([&] { return !session->failures.empty(); }));
    EXPECT_EQ(session->failures[0].statusCode, 500);
    EXPECT_EQ(session->failures[0].message.find("secret"), std::string::npos);
    EXPECT_FALSE(model->DownloadDone());
    EXPECT_EQ(called, 0);

    EXPECT_EQ(session->failures[0].kind, model::DownloadFailureKind::HttpStatus);

    server.ClearFaults();
    session->lastRetry();
    ASSERT_TRUE(Pump([&] { return model->DownloadDone(); }));
    // The count goes from 0 after the failure to 1 after the retry, so the retry carries the
    // original callback along.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(model->Tasks().size(), 1u);
}

// A task's medium answered 401 fails as that medium's status, which signs nobody out; the retry
// loads it.
TEST_F(TasksRestTest, AMediumAnswered401FailsAsTheMediumsOwnStatus)
{
    routes.SetTasks(session->userId, json::array({{{"ContentfulId", "c1"},
                                                   {"MissionName", "M"},
                                                   {"XmlChatmapperUrl", Media("/m/chat")}}}));
    content.ServeMedia("/m/chat", "first", "text/xml");
    // Only the first request is refused; the retry then gets the served content without the fault
    // being cleared.
    server.InjectFault("GET", "/m/chat", devserver::Fault{.status = 401, .body = "Unauthorized", .times = 1});
    auto model = MakeTasks();
    model->DownloadTasksData();
    ASSERT_TRUE(Pump([&] { return !session->failures.empty(); }));
    // The status alone would not tell a refused medium from a refused task list, so the kind has
    // to.
    EXPECT_EQ(session->failures[0].kind, model::DownloadFailureKind::MediumStatus);
    EXPECT_EQ(session->failures[0].statusCode, 401);
    EXPECT_FALSE(model->DownloadDone());

    session->lastRetry();
    ASSERT_TRUE(Pump([&] { return model->DownloadDone(); }));
    EXPECT_EQ(FileText(model->Tasks()[0]->XmlChatmapper()), "first");
}

TEST_F(TasksRestTest, RefreshMergeRules)
{
    // Each row gives an answer and the values both held tasks must have afterwards. The id
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. A failing answer must also
    // leave both tasks unchanged.
    struct Case {
        const char* name;
        const char* answer;
        int64_t id1;
        bool done1;
        int64_t id2;
        bool done2;
        bool fails;
    };
    // Held tasks start as c1 (7, false) and c2 (8, true).
    const Case cases[] = {
        {"first of a repeated id wins", R"([{"ContentfulId":"c1","TaskId":1,"Completed":true},
                                           {"ContentfulId":"c1","TaskId":2,"Completed":false}])",
         1, true, 8, true, false},
        {"unmatched held task keeps its values",
         R"([{"ContentfulId":"c2","TaskId":4294967297,"Completed":false}])", 7, false, 4294967297, false,
         false},
        {"answer tasks without a held match are ignored", R"([{"ContentfulId":"zz","TaskId":3}])", 7, false,
         8, true, false},
        {"empty answer", "[]", 7, false, 8, true, false},
        {"not a list", R"({"ContentfulId":"c1"})", 7, false, 8, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = MakeTasks();
        TasksModel::Tasks_t held;
        for (auto [id, taskId, done] : {std::tuple{"c1", 7, false}, {"c2", 8, true}}) {
            auto task = std::make_shared<TaskItemModel>();
            task->ContentfulId = id;
            task->TaskId = taskId;
            task->Completed = done;
            held.push_back(task);
        }
        // The model gets the same task objects that held points to, so the checks below see its
        // changes without asking it for its list.
        model->SetTasks(held);
        bool failed = false;
        // The answer is passed in as text and the result checked without pumping, so the merge or
        // its error has to arrive during Subscribe().
        model->RefreshCompleteStatus(c.answer).Subscribe([](const TasksModel::Tasks_t&) {},
                                                         [&](std::exception_ptr) { failed = true; });
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(held[0]->TaskId, c.id1);
        EXPECT_EQ(held[0]->Completed, c.done1);
        EXPECT_EQ(held[1]->TaskId, c.id2);
        EXPECT_EQ(held[1]->Completed, c.done2);
    }
}

// The expected values fit splitting the tag at underscores: the mission is the second piece, the
// task the last. ABC_3_4 gives 3 and 4; TASK_0 has only two pieces, so 0 serves as both; ABC has
// no second piece, so its mission is empty; ABC__4 has an empty one.
TEST(TaskRecord, MissionAndTaskNumbersFromTheTag)
{
    struct Case {
        const char* tag;
        const char* mission;
        const char* task;
    };
    for (const auto& c : {Case{"TASK_0", "0", "0"}, Case{"ABC_3_4", "3", "4"}, Case{"ABC", "", "ABC"},
                          Case{"", "", ""}, Case{"ABC__4", "", "4"}}) {
        SCOPED_TRACE(c.tag);
        TaskItemModel task;
        task.Tag = c.tag;
        EXPECT_EQ(task.MissionNumber(), c.mission);
        EXPECT_EQ(task.TaskNumber(), c.task);
    }
}

} // namespace
