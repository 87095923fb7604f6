#include "CoreGameModelSupport.h"

using model_test::CoreGameModelTest;

namespace {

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
        auto m = MakeModel();
        if (c.held)
            m->SyncJustCompletedProgress(*c.held);
        session->events.clear();
        m->SyncJustCompletedProgress(c.next);
        EXPECT_EQ(session->events, c.events);
    }
}

TEST_F(CoreGameModelTest, RefreshReplacesTheProgressAndLookupsFollowIt)
{
    auto [fetched, error] = Await(model->RefreshTrainingProgress());
    ASSERT_TRUE(fetched);
    auto get = server.Requests("GET", "/api/v3/UserProgress/Progress").at(0);
    EXPECT_EQ(get.Param("userGuid"), kUser);
    EXPECT_EQ(get.Param("isContentfulStyle"), "False");
    EXPECT_EQ(get.Header("Authorization"), "Bearer token-1");
    ASSERT_NE(model->FindModuleProgressById(10), nullptr);
    EXPECT_EQ(model->FindModuleProgressById(11), nullptr);
    ASSERT_NE(model->FindGameProgressById(1010), nullptr);
    EXPECT_EQ(model->FindModuleIdByGameId(1010), 10);
    EXPECT_EQ(model->FindModuleIdByGameId(5), -1);

    // A malformed answer reaches the error channel and changes nothing.
    server.Route("GET", "/api/v3/UserProgress/Progress",
                 [](const devserver::Request&) { return devserver::Response::Json("[1,2"); });
    auto [none, failure] = Await(model->RefreshTrainingProgress());
    EXPECT_FALSE(none);
    EXPECT_TRUE(failure);
    EXPECT_NE(model->FindModuleProgressById(10), nullptr);
}
