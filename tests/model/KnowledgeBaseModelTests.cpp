/*
 * Checks how the Ask Voxla model gets its groups: from a parsed backend answer, from another
 * model, from its cache file, and from a refresh that combines answer and cache. The groups are
 * shared pointers, so many checks compare identity and not just content. The current group is the
 * trainee's choice and is absent from the answer, which is why copying and refreshing treat it
 * separately.
 */
#include "BadgesTestServer.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "platform/files/File.h"

#include <filesystem>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace model_test {
namespace {

// Covers the edge cases of the format: a TaskId beyond 32 bits, a group that is an empty array,
// and mission data with numeric keys written as text, one of them negative. The mission values are
// plain text, even where they look like JSON.
const char* kAnswer = R"({"DatabaseId":1,
  "VirtualCoaches":[{"DatabaseId":11,"Name":"Coach","SearchTags":["call"],"Task":{"TaskId":9000000000,"Tag":"TASK_0"}}],
  "Guidelines":[{"DatabaseId":12,"Name":"Guide","PdfUrl":"//x/g.pdf"}],
  "VirtualCoachNotes":[],
  "UserMissionData":{"5":"{\"a\":1}","-2":"x"}})";

// A second model built on the same DataFolder() reads what the first one saved, which is how the
// tests act out a restart.
class KnowledgeBaseModelTest : public ProgressModelsTest {
protected:
    std::shared_ptr<AskVoxlaModel> model = std::make_shared<AskVoxlaModel>(DataFolder(), TestBackend());
};

TEST_F(KnowledgeBaseModelTest, AFreshInstallHasNoCacheAndNoGroups)
{
    EXPECT_EQ(model->AskVoxlaFilePath, DataFolder() + "/askVoxla/askVoxla.zarvo");
    EXPECT_FALSE(model->LoadFromCache());
    EXPECT_FALSE(model->VirtualCoaches || model->Guidelines || model->VirtualCoachNotes ||
                 model->CurrentGroup);
}

TEST_F(KnowledgeBaseModelTest, TheAnswerReadsGroupsAsArraysAndAnEmptyArrayAsAnEmptyGroup)
{
    auto read = AskVoxlaModel::ParseAnswer(kAnswer);
    ASSERT_TRUE(read->VirtualCoachNotes);
    // An empty array gives a group without items, while a null pointer means that there is no
    // group.
    EXPECT_TRUE(read->VirtualCoachNotes->Items.empty());
    ASSERT_EQ(read->VirtualCoaches->Items.size(), 1u);
    EXPECT_EQ(read->VirtualCoaches->Items[0]->Task->TaskId, 9'000'000'000LL);
    EXPECT_FALSE(read->CurrentGroup);
    EXPECT_EQ(read->UserMissionData.at(5), "{\"a\":1}");
    EXPECT_EQ(read->UserMissionData.at(-2), "x");
    EXPECT_THROW(AskVoxlaModel::ParseAnswer(R"({"Guidelines":{"not":"an array"}})"), std::runtime_error);
}

TEST_F(KnowledgeBaseModelTest, CopyFromSharesGroupsAndTakesTheCurrentGroupOnlyWhenAsked)
{
    auto other = AskVoxlaModel::ParseAnswer(kAnswer);
    other->CurrentGroup = other->Guidelines;
    auto held = std::make_shared<AskVoxlaGroupModel>();
    model->CurrentGroup = held;
    // With false the held group stays although the other model has its own; the remaining groups
    // are shared, not cloned.
    model->CopyFrom(*other, false);
    EXPECT_EQ(model->Guidelines, other->Guidelines);
    EXPECT_EQ(model->CurrentGroup, held);
    model->CopyFrom(*other, true);
    EXPECT_EQ(model->CurrentGroup, other->Guidelines);
}

TEST_F(KnowledgeBaseModelTest, TheCacheKeepsTheCurrentGroupAsOneOfTheGroupsAndHonoursAShorterFile)
{
    model->CopyFrom(*AskVoxlaModel::ParseAnswer(kAnswer), true);
    model->Guidelines->GroupType = AskVoxlaGroupModel::AskVoxlaGroupType::Guidelines;
    model->Guidelines->GroupName = "Guidelines";
    model->CurrentGroup = model->Guidelines;
    ASSERT_TRUE(model->SaveData());

    auto loaded = std::make_shared<AskVoxlaModel>(DataFolder(), TestBackend());
    ASSERT_TRUE(loaded->LoadFromCache());
    // Must be the same object, not an equal copy, or a change made through one pointer would not
    // show in the other.
    EXPECT_EQ(loaded->CurrentGroup, loaded->Guidelines);
    EXPECT_EQ(loaded->Guidelines->GroupName, "Guidelines");
    EXPECT_EQ(loaded->Guidelines->GroupType, AskVoxlaGroupModel::AskVoxlaGroupType::Guidelines);
    EXPECT_EQ(loaded->UserMissionData.size(), 2u);

    // Makes the second save smaller than the first. Leftovers of the longer file must not return
    // on the next load.
    loaded->UserMissionData.clear();
    loaded->VirtualCoaches.reset();
    ASSERT_TRUE(loaded->SaveData());
    auto again = std::make_shared<AskVoxlaModel>(DataFolder(), TestBackend());
    ASSERT_TRUE(again->LoadFromCache());
    EXPECT_TRUE(again->UserMissionData.empty());
    EXPECT_FALSE(again->VirtualCoaches);
}

TEST_F(KnowledgeBaseModelTest, RefreshKeepsTheTraineesGroupWhenCachedAndTakesAllOtherwise)
{
    learningRoutes.SetKnowledgeBase(kUser, json::parse(kAnswer));
    auto [first, error] = Await(model->RefreshFromBackend(kUser));
    ASSERT_TRUE(first) << engine::rx::ErrorMessage(error);
    EXPECT_EQ(server.Requests("GET", "/api/v4/ActiveLearning/GetAskVoxaData")[0].Param("userGuid"), kUser);
    ASSERT_TRUE(model->HasCache());

    model->CurrentGroup = model->VirtualCoaches;
    ASSERT_TRUE(model->SaveData());
    // LoadFromCache is not called on this model, so the current group it ends up with must come
    // from the cache that the refresh itself consults.
    auto reopened = std::make_shared<AskVoxlaModel>(DataFolder(), TestBackend());
    auto [second, error2] = Await(reopened->RefreshFromBackend(kUser));
    ASSERT_TRUE(second);
    ASSERT_TRUE(reopened->CurrentGroup);
    EXPECT_EQ(reopened->CurrentGroup->Items[0]->Name, "Coach");
    EXPECT_NE(reopened->CurrentGroup, reopened->VirtualCoaches); // the answer's group replaced the cached one
}

TEST_F(KnowledgeBaseModelTest, ADamagedCacheCountsAsNone)
{
    std::filesystem::create_directories(DataFolder() + "/askVoxla");
    ASSERT_TRUE(platform::File::WriteAllText(model->AskVoxlaFilePath, "half a file"));
    // Damage is reported as false, not thrown, and leaves no group behind.
    EXPECT_FALSE(model->LoadFromCache());
    EXPECT_FALSE(model->Guidelines);
}

} // namespace
} // namespace model_test
