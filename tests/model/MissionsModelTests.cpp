/*
 * Checks how MissionsModel derives its cache paths from a data folder and a file name, and what
 * survives a save and a load. Each test works in its own TestDevice folder. SaveData writes the
 * file, and LoadFromCache fills the mission list of a second model built with the same folder and
 * name.
 */
#include "model/records/MissionsModel.h"
#include "platform/json/JsonRecord.h"
#include "platform/testing/TestDevice.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(MissionsModel, CacheNamesRunTheFolderAndFileNameTogether)
{
    platform::testing::TestDevice device;
    std::string data = device.folder().string();
    MissionsModel model{data, "M7-ALX.zarvo"};
    EXPECT_EQ(model.MissionsDirPath, data + "/combinedModules/Assets");
    // No separator is added, so the file lies beside the Assets folder and not inside it.
    EXPECT_EQ(model.MissionsFilePath, data + "/combinedModules/AssetsM7-ALX.zarvo");
    EXPECT_FALSE(model.HasCache());
    EXPECT_FALSE(model.LoadFromCache());

    ASSERT_TRUE(model.SaveData());
    EXPECT_TRUE(fs::is_directory(data + "/combinedModules/Assets"));
    EXPECT_TRUE(fs::exists(data + "/combinedModules/AssetsM7-ALX.zarvo"));
    EXPECT_TRUE(model.HasCache());
}

TEST(MissionsModel, NamesThatLeaveTheFolderOrAreEmptyGiveNoCacheFile)
{
    platform::testing::TestDevice device;
    // As the name is appended directly, /../../x.zarvo would give
    // combinedModules/Assets/../../x.zarvo, which is x.zarvo in the data folder itself. Such names
    // leave the path empty, and saving then fails.
    for (const char* name : {"", "/../../x.zarvo", "a/b.zarvo"}) {
        SCOPED_TRACE(name);
        MissionsModel model{device.folder().string(), name};
        EXPECT_TRUE(model.MissionsFilePath.empty());
        EXPECT_FALSE(model.HasCache());
        EXPECT_FALSE(model.SaveData());
    }
}

TEST(MissionsModel, CacheRestoresMissionsWithTasksAndMediaOnly)
{
    platform::testing::TestDevice device;
    std::string data = device.folder().string();
    MissionsModel saved{data, "T.zarvo"};
    std::vector<std::shared_ptr<MissionItemModel>> missions;
    ASSERT_TRUE(platform::json::JsonRecord::ReadValue(nlohmann::json::parse(R"([
        {"ContentfulId":"m1","Tag":"T_1","IconUrl":"//cdn/i.svg","ShortDescriptionImageUrl":"//cdn/s.svg",
         "tasks":[{"ContentfulId":"t1","TaskId":9000000001,"Tag":"T_1_1"}]},
        {"ContentfulId":"m2","Tag":"T_2","BackgroundUrl":"//cdn/b.svg"}])"),
                                                      missions));
    saved.listMissionModel = missions;
    // The first call of IconData builds the record. The path set next shows later that the saved
    // record came back, not one built anew from IconUrl.
    ASSERT_TRUE(saved.listMissionModel[0]->IconData());
    saved.listMissionModel[0]->IconData()->filePath = "/kept/icon";
    ASSERT_TRUE(saved.SaveData());

    MissionsModel loaded{data + "/other", "T.zarvo"};
    // Another folder has no cache; the live paths stay the live model's.
    EXPECT_FALSE(loaded.LoadFromCache());
    MissionsModel same{data, "T.zarvo"};
    ASSERT_TRUE(same.LoadFromCache());
    EXPECT_EQ(same.MissionsFilePath, data + "/combinedModules/AssetsT.zarvo");
    ASSERT_EQ(same.listMissionModel.size(), 2u);
    auto& first = *same.listMissionModel[0];
    ASSERT_EQ(first.tasks.size(), 1u);
    // The id is above 4294967295, so it would not survive a 32-bit field.
    EXPECT_EQ(first.tasks[0]->TaskId, 9000000001);
    ASSERT_TRUE(first._iconData);
    EXPECT_EQ(first._iconData->filePath, "/kept/icon");
    // Not built before the save: still built on first read.
    EXPECT_FALSE(first._backgroundImageData);
    // The field is checked before this getter runs, because the getter builds the record and would
    // hide that the cache held none.
    EXPECT_TRUE(first.BackgroundImageData());

    // A background URL alone gives no background image record.
    EXPECT_FALSE(same.listMissionModel[1]->BackgroundImageData());
}

TEST(MissionsModel, ADamagedCacheIsNoCache)
{
    platform::testing::TestDevice device;
    MissionsModel model{device.folder().string(), "T.zarvo"};
    // This also creates the parent folder the file lies in. Without it nothing would be written,
    // and the test would only meet a missing file.
    fs::create_directories(model.MissionsDirPath);
    std::ofstream(model.MissionsFilePath) << "not a cache";
    EXPECT_FALSE(model.LoadFromCache());
    EXPECT_FALSE(model.HasCache());
}

} // namespace
