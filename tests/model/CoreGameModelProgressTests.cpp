/*
 * Covers what the core model does with progress fetched from the backend. The first test feeds
 * pairs of progress states to SyncJustCompletedProgress and compares the events recorded by the
 * session. The second runs a whole refresh against the local server, follows the merge into
 * missions and tasks, reloads the saved state in a second model and finally checks that a broken
 * answer leaves the state alone.
 */
#include "CoreGameModelSupport.h"

using model_test::CoreGameModelTest;

namespace {

// Varies the starting tree and parses it as the model would. Session 101 is either completed or
// absent, so only session 100 and the module status differ between most cases.
UserProgress Progress(int moduleStatus, bool session100Done, bool withSession101 = true)
{
    auto tree = model_test::StartingProgress();
    auto& module = tree["ProgramsInProgress"][0]["ModulesInProgress"][0];
    module["ProgressStatus"] = moduleStatus;
    module["SessionProgresses"][0]["IsCompleted"] = session100Done;
    if (!withSession101)
        module["SessionProgresses"].erase(1);
    else
        module["SessionProgresses"][1]["IsCompleted"] = true;
    return model::CoreGameModel::ParseUserProgress(tree.dump());
}

} // namespace

// Only a change from not completed to completed between two fetches is reported.
TEST_F(CoreGameModelTest, ProgressAnalyticsTransitions)
{
    struct Case {
        const char* name;
        std::optional<UserProgress> held; // none: the first fetch
        UserProgress next;
        std::vector<std::string> events;
    };
    // Status 2 counts as completed: reaching it from 0 or 1 reports the module, staying at 2 does
    // not. In the last case session 101 arrives already completed with no earlier state to
    // compare, so nothing is reported.
    std::vector<Case> cases{
        {"first fetch reports nothing", std::nullopt, Progress(2, true), {}},
        {"session completes",
         Progress(1, false, false),
         Progress(1, true, false),
         {"training_completed Season One 1"}},
        {"module 1 to 2", Progress(1, true), Progress(2, true), {"module_completed Season One"}},
        {"module 0 to 2", Progress(0, true), Progress(2, true), {"module_completed Season One"}},
        {"module 2 to 2", Progress(2, true), Progress(2, true), {}},
        {"session absent before", Progress(1, true, false), Progress(1, true, true), {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model holds no earlier progress, so a case cannot inherit state from the one
        // before it. The session is shared by all cases.
        auto m = MakeModel();
        if (c.held)
            m->SyncJustCompletedProgress(*c.held);
        // Cleared after the held state is synced, so that only events from the second sync are
        // compared.
        session->events.clear();
        m->SyncJustCompletedProgress(c.next);
        EXPECT_EQ(session->events, c.events);
    }
}

namespace {

std::shared_ptr<TaskItemModel> Task(const std::string& contentfulId, bool completed)
{
    auto task = std::make_shared<TaskItemModel>();
    task->ContentfulId = contentfulId;
    // Names start with "content" here and with "backend" in ProgressTask, so an assertion can tell
    // which side a value came from.
    task->TaskName = "content " + contentfulId;
    task->Completed = completed;
    return task;
}

std::shared_ptr<MissionItemModel> Mission(const std::string& contentfulId,
                                          std::vector<std::shared_ptr<TaskItemModel>> tasks)
{
    auto mission = std::make_shared<MissionItemModel>();
    mission->ContentfulId = contentfulId;
    mission->Name = "content " + contentfulId;
    mission->tasks = std::move(tasks);
    return mission;
}

nlohmann::json ProgressTask(const std::string& contentfulId, long long taskId, bool completed)
{
    return {{"ContentfulId", contentfulId},
            {"TaskId", std::to_string(taskId)},
            {"Completed", completed},
            {"TaskName", "backend " + contentfulId},
            {"Description", "described"},
            {"Url", "https://tasks.example/" + contentfulId},
            {"SurveyUrl", "https://survey.example/"},
            {"CustomBaseUrl", "https://base.example/"}};
}

} // namespace

TEST_F(CoreGameModelTest, RefreshReplacesTheProgressAndLookupsFollowIt)
{
    // Module 10 carries two missions, one the backend knows and one it does not, and task 0.
    auto module = model->FindModuleById(10);
    ASSERT_TRUE(module);
    module->MissionsModel = std::make_shared<MissionsModel>();
    module->MissionsModel->listMissionModel = {
        Mission("mission-a", {Task("task-a1", false), Task("", false)}),
        Mission("mission-b", {Task("task-b1", true)}), Mission("", {})};
    model->SetTask0(Task("task-0", false));
    auto tree = model_test::StartingProgress();
    // The list tests the matching: task-b1 sits under mission-a although the content has it in
    // mission-b, mission-a appears twice with different states, and the completed entry with an
    // empty id must not match the content mission that has no id either.
    tree["MissionsProgress"] = {
        {{"ContentfulId", "mission-a"},
         {"Name", "Backend A"},
         {"Completed", true},
         {"tasks", {ProgressTask("task-a1", 71, true), ProgressTask("task-b1", 72, false)}}},
        {{"ContentfulId", "mission-a"}, {"Name", "A listed twice"}, {"Completed", false}},
        {{"ContentfulId", ""}, {"Name", "No id"}, {"Completed", true}}};
    tree["Task0Progress"] = ProgressTask("task-0", 70, true);
    progress.SetProgress(kUser, tree);

    auto [fetched, error] = Await(model->RefreshTrainingProgress());
    ASSERT_TRUE(fetched);
    // With no recorded request, at() throws and fails the test instead of reading past the end.
    auto get = server.Requests("GET", "/api/v3/UserProgress/Progress").at(0);
    EXPECT_EQ(get.Param("userGuid"), kUser);
    EXPECT_EQ(get.Param("isContentfulStyle"), "False");
    EXPECT_EQ(get.Header("Authorization"), "Bearer token-1");
    ASSERT_NE(model->FindModuleProgressById(10), nullptr);
    EXPECT_EQ(model->FindModuleProgressById(11), nullptr);
    ASSERT_NE(model->FindGameProgressById(1010), nullptr);
    // Game 1010 belongs to session 101 of module 10 in the starting tree; an unknown game gives
    // -1.
    EXPECT_EQ(model->FindModuleIdByGameId(1010), 10);
    EXPECT_EQ(model->FindModuleIdByGameId(5), -1);

    // Mission and task state comes from the first counterpart of the same content id.
    const auto& missions = module->MissionsModel->listMissionModel;
    // The module was looked up before the refresh, so these checks pass only if the merge updates
    // that object in place.
    EXPECT_TRUE(missions[0]->Completed);
    EXPECT_EQ(missions[0]->Name, "Backend A");
    const auto& a1 = *missions[0]->tasks[0];
    EXPECT_TRUE(a1.Completed);
    EXPECT_EQ(a1.TaskId, 71);
    EXPECT_EQ(a1.TaskName, "backend task-a1");
    EXPECT_EQ(a1.Description, "described");
    EXPECT_EQ(a1.Url, "https://tasks.example/task-a1");
    EXPECT_EQ(a1.SurveyUrl, "https://survey.example/");
    EXPECT_EQ(a1.CustomBaseUrl, "https://base.example/");
    EXPECT_EQ(missions[0]->tasks[1]->TaskName, "content ") << "no content id, no counterpart";
    EXPECT_EQ(missions[1]->Name, "content mission-b") << "a mission the backend does not list stays";
    // Tasks are matched by content id across all listed missions, and the backend state wins even
    // when it takes a completion back: true becomes false.
    EXPECT_FALSE(missions[1]->tasks[0]->Completed) << "its task is listed under another mission";
    EXPECT_EQ(missions[1]->tasks[0]->TaskId, 72);
    EXPECT_FALSE(missions[2]->Completed);
    EXPECT_TRUE(model->Task0()->Completed);
    EXPECT_EQ(model->Task0()->TaskId, 70);

    // The merged state was saved with the model.
    auto restarted = MakeModel();
    // The sample content given to a new model has no missions, so finding them after this call
    // proves that they came from the saved files in the shared device folder.
    ASSERT_TRUE(restarted->LoadFromCache());
    auto cached = restarted->FindModuleById(10);
    ASSERT_TRUE(cached && cached->MissionsModel);
    EXPECT_TRUE(cached->MissionsModel->listMissionModel[0]->Completed);
    EXPECT_TRUE(cached->MissionsModel->listMissionModel[0]->tasks[0]->Completed);
    ASSERT_TRUE(restarted->Task0());
    EXPECT_TRUE(restarted->Task0()->Completed);

    // A malformed answer reaches the error channel and changes nothing.
    server.Route("GET", "/api/v3/UserProgress/Progress",
                 [](const devserver::Request&) { return devserver::Response::Json("[1,2"); });
    // Changed by hand so that a merge running despite the failed fetch would show, because the
    // progress already held would set it to true again.
    missions[0]->Completed = false;
    auto [none, failure] = Await(model->RefreshTrainingProgress());
    EXPECT_FALSE(none);
    EXPECT_TRUE(failure);
    EXPECT_NE(model->FindModuleProgressById(10), nullptr);
    EXPECT_FALSE(missions[0]->Completed);
}
