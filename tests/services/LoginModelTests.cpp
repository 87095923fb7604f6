/*
 * Checks how the login record is written to its file, read back and removed, with the engine's
 * persistent data path placed inside the test device's folder. The running driver supplies that
 * path, so the file LoginModel names follows from the fixture. The cases cover a full round trip,
 * a missing file and contents that cannot be used as a record.
 */
#include "engine/testing/TestDriver.h"
#include "platform/testing/TestDevice.h"
#include "services/login/LoginModel.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class LoginModelTest : public ::testing::Test {
protected:
    engine::ApplicationInfo Info()
    {
        engine::ApplicationInfo info;
        info.persistentDataPath = (device.folder() / "data").string();
        return info;
    }
    platform::testing::TestDevice device;
    // Info() reads device, so device has to stay declared above the driver: members are built in
    // declaration order and destroyed in reverse.
    engine::testing::TestDriver driver{Info()};
};

} // namespace

TEST_F(LoginModelTest, SavesTheWholeRecordPrivatelyAndLoadsItBack)
{
    LoginModel model;
    ASSERT_TRUE(model.Save("acc", "ref", "zh")) << "the folder is created when missing";
    const std::string path = LoginModel::FilePath();
    EXPECT_EQ(path, Info().persistentDataPath + "/login.txt");
    // The mask leaves just the permission bits, so the comparison below means exactly 0600 and a
    // group or other bit fails it.
    auto perms = std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(path);
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json, (nlohmann::json{{"AccessToken", "acc"}, {"RefreshToken", "ref"}, {"RegionCode", "zh"}}));

    LoginModel loaded;
    loaded.Load();
    EXPECT_EQ(loaded.AccessToken, "acc");
    EXPECT_EQ(loaded.RefreshToken, "ref");
    EXPECT_EQ(loaded.RegionCode, "zh");

    // Clear empties the region too, unlike a Load that finds no file, which leaves RegionCode as
    // it was.
    EXPECT_TRUE(loaded.Clear());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(loaded.RegionCode.empty());
}

TEST_F(LoginModelTest, WithoutAFileTheTokensEmptyAndTheRegionStays)
{
    LoginModel model;
    model.AccessToken = "a";
    model.RefreshToken = "r";
    model.RegionCode = "zh";
    model.Load();
    EXPECT_TRUE(model.AccessToken.empty());
    EXPECT_TRUE(model.RefreshToken.empty());
    EXPECT_EQ(model.RegionCode, "zh");
}

TEST_F(LoginModelTest, AnUnreadableFileCountsAsNoTokensIsRemovedAndNotQuotedInTheLog)
{
    // An object cut off in the middle, an array as the root, and a token that is an object instead
    // of a string.
    for (const char* content :
         {"{\"AccessToken\":\"secret-a\",", "[\"secret-a\"]", "{\"RefreshToken\":{\"a\":\"secret-a\"}}"}) {
        std::filesystem::create_directories(Info().persistentDataPath);
        std::ofstream(LoginModel::FilePath()) << content;
        LoginModel model;
        model.RefreshToken = "old";
        model.Load();
        EXPECT_TRUE(model.RefreshToken.empty()) << content;
        EXPECT_FALSE(std::filesystem::exists(LoginModel::FilePath())) << content;
    }
    // Runs after the loop, so the log lines of the three loads are searched together.
    for (const auto& e : driver.log().Entries())
        EXPECT_EQ(e.message.find("secret-a"), std::string::npos) << e.message;
}
