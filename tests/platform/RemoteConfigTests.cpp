/*
 * Runs RemoteConfig against a JSON file in a temporary folder. The file is found from the data
 * folder's path, Fetch reads it, and the update event follows only when the driver steps the main
 * loop. Each test that fetches therefore needs a TestDriver and a Step before it looks at the
 * update count.
 */
#include "engine/testing/TestDriver.h"
#include "platform/files/File.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "tests/platform/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using platform::RemoteConfig;

namespace {

// A failed ASSERT returns from this helper only; the calling test carries on.
void WriteConfig(const TempDir& root, const std::string& text)
{
    std::filesystem::create_directories(root / "config");
    ASSERT_TRUE(platform::File::WriteAllText(root / "config/remote-config.json", text));
}

} // namespace

TEST(RemoteConfig, TheFileSitsInTheConfigFolderNextToTheDataFolder)
{
    EXPECT_EQ(RemoteConfig::ConfigFileFor("/home/u/.local/share/voxla/data"),
              "/home/u/.local/share/voxla/config/remote-config.json");
    // A trailing slash must not count as an empty last folder, which would give /srv/data/config
    // instead.
    EXPECT_EQ(RemoteConfig::ConfigFileFor("/srv/data/"), "/srv/config/remote-config.json");
}

TEST(RemoteConfig, FetchReadsBooleansAndRaisesTheUpdateOnTheMainLoop)
{
    engine::testing::TestDriver driver;
    TempDir root;
    WriteConfig(root, R"({"EnableWifiNotification": true, "Other": false, "Text": "yes"})");
    RemoteConfig config(root / "data");
    int updates = 0;
    config.OnUpdated().Add([&] { ++updates; });

    config.Fetch();
    EXPECT_EQ(updates, 0) << "the update comes later, as from the service";
    driver.Step();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(config.GetBool("EnableWifiNotification"));
    EXPECT_FALSE(config.GetBool("Other"));
    EXPECT_FALSE(config.GetBool("Text")) << "a value that is not a boolean is not taken";
    EXPECT_FALSE(config.GetBool("Missing"));
    // The four different names asked above are all recorded, including the one that is missing and
    // the one that is not a boolean.
    EXPECT_EQ(config.askedKeys().size(), 4u);
}

TEST(RemoteConfig, AMissingOrBrokenFileLeavesFalseAndStillUpdates)
{
    engine::testing::TestDriver driver;
    TempDir root;
    RemoteConfig config(root / "data");
    int updates = 0;
    config.OnUpdated().Add([&] { ++updates; });
    config.Fetch();
    driver.Step();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(config.GetBool("EnableWifiNotification"));

    // Setting true first tells "left unchanged" apart from "reset to false" once the broken file
    // is fetched.
    config.SetValue("EnableWifiNotification", true);
    WriteConfig(root, "{not json");
    config.Fetch();
    driver.Step();
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(config.GetBool("EnableWifiNotification")) << "a broken file changes nothing";
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Warning, "not a JSON object"));
}

TEST(RemoteConfig, APostedUpdateOutlivingTheStandInDoesNothing)
{
    engine::testing::TestDriver driver;
    TempDir root;
    {
        RemoteConfig config(root / "data");
        config.Fetch();
    }
    // The config is gone by now but its update is still queued, so this step would run into a dead
    // object if the callback did not check for it.
    driver.Step();
    EXPECT_EQ(RemoteConfig::Current(), nullptr);
}
