/*
 * Checks which session a lookup by database id returns when programs handed over through
 * SetPrograms hold the same id more than once, and that an unknown id gives null.
 */
#include "model/CoreGameModel.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

namespace {
std::shared_ptr<TrainingModuleData> ModuleWith(std::vector<std::pair<int, int>> sessions)
{
    auto module = std::make_shared<TrainingModuleData>();
    for (auto [id, order] : sessions) {
        auto s = std::make_shared<TrainingSessionData>();
        s->DatabaseId = id;
        s->SortOrder = order;
        module->TrainingSessions.push_back(s);
    }
    return module;
}
} // namespace

TEST(ContentLookup, ASessionIdInSeveralModulesFindsTheLastOne)
{
    platform::testing::TestDevice t;
    model::CoreGameModel core(t.folder().string(), {}, {});
    auto first = std::make_shared<ProgramData>();
    first->Modules = {ModuleWith({{7, 1}, {8, 2}}), std::make_shared<TrainingModuleData>()};
    auto second = std::make_shared<ProgramData>();
    // Id 7 now has order 1 in the first program and order 3 in the second, so the order read back
    // shows which copy won.
    second->Modules = {ModuleWith({{7, 3}})};
    core.SetPrograms({first, second});
    ASSERT_TRUE(core.FindSessionDataById(7));
    EXPECT_EQ(core.FindSessionDataById(7)->SortOrder, 3);
    EXPECT_EQ(core.FindSessionDataById(8)->SortOrder, 2);
    EXPECT_EQ(core.FindSessionDataById(9), nullptr);
}
