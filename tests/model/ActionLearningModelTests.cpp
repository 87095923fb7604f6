#include "BadgesTestServer.h"
#include "model/actionlearning/ActionLearningModel.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace model_test {
namespace {

json Answer(int modules, bool completed)
{
    json list = json::array();
    for (int i = 0; i < modules; ++i)
        list.push_back({{"DatabaseId", i + 1}, {"ActionModuleId", 100 + i}, {"Tag", "AL_" + std::to_string(i)},
                        {"DownloadContentDone", true}});
    return {{"Task0", {{"TaskId", 8'000'000'000LL + (completed ? 1 : 0)}, {"Completed", completed}, {"Tag", "TASK_0"}}},
            {"ActionModules", list}};
}

class ActionLearningModelTest : public ProgressModelsTest {
protected:
    std::shared_ptr<ActionLearningModel> model = std::make_shared<ActionLearningModel>(DataFolder());
};

TEST_F(ActionLearningModelTest, AFreshInstallHasNoCacheAndNoModules)
{
    EXPECT_EQ(model->ActionLearningFilePath, DataFolder() + "/combinedModules/actionLearning.zarvo");
    EXPECT_FALSE(model->LoadFromCache());
    EXPECT_TRUE(model->ActionModules.empty());
}

TEST_F(ActionLearningModelTest, WithoutACacheTheAnswerIsTakenAndSavedButNotItsLocalFlags)
{
    learningRoutes.SetLearningModules(kUser, Answer(1, false));
    auto [usedCache, error] = Await(model->RefreshFromBackend(kUser));
    ASSERT_TRUE(usedCache) << engine::rx::ErrorMessage(error);
    EXPECT_FALSE(*usedCache);
    ASSERT_EQ(model->ActionModules.size(), 1u);
    EXPECT_FALSE(model->ActionModules[0]->DownloadContentDone); // only this device sets it
    EXPECT_TRUE(model->HasCache());
    EXPECT_EQ(server.Requests("GET", "/api/v3/ActiveLearning/GetLearningModules")[0].Param("userGuid"), kUser);
}

TEST_F(ActionLearningModelTest, WithACacheOnlyTheIntroductoryTaskStateIsRefreshed)
{
    learningRoutes.SetLearningModules(kUser, Answer(1, false));
    Await(model->RefreshFromBackend(kUser));
    model->CurrentActionLearning = model->ActionModules[0];
    model->ActionModules[0]->DownloadContentDone = true;
    ASSERT_TRUE(model->SaveData());

    learningRoutes.SetLearningModules(kUser, Answer(2, true));
    auto reopened = std::make_shared<ActionLearningModel>(DataFolder());
    auto [usedCache, error] = Await(reopened->RefreshFromBackend(kUser));
    ASSERT_TRUE(usedCache && *usedCache);
    EXPECT_EQ(reopened->ActionModules.size(), 1u); // the new module waits until the cache is gone
    EXPECT_EQ(reopened->CurrentActionLearning, reopened->ActionModules[0]);
    EXPECT_TRUE(reopened->ActionModules[0]->DownloadContentDone);
    EXPECT_TRUE(reopened->Task0->Completed);
    EXPECT_EQ(reopened->Task0->TaskId, 8'000'000'001LL);

    // Nothing was saved by that refresh.
    auto third = std::make_shared<ActionLearningModel>(DataFolder());
    ASSERT_TRUE(third->LoadFromCache());
    EXPECT_FALSE(third->Task0->Completed);
}

TEST_F(ActionLearningModelTest, AFailedRequestChangesNothing)
{
    server.InjectFault("GET", "/api/v3/ActiveLearning/GetLearningModules", devserver::Fault{.status = 500});
    auto [usedCache, error] = Await(model->RefreshFromBackend(kUser));
    EXPECT_FALSE(usedCache);
    EXPECT_TRUE(error);
    EXPECT_FALSE(model->HasCache());
}

} // namespace
} // namespace model_test
