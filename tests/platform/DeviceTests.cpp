/*
 * Checks that the static PlayerPrefs calls reach the TestDevice in scope and its file, and that
 * LocalizationTable looks texts up in the language set last.
 */
#include "engine/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

using platform::PlayerPrefs;

// The inner scope ends the device's life, so the calls after it run without one.
TEST(PlayerPrefs, ReachesTheCurrentDeviceAndPersistsOnSave)
{
    std::string file;
    {
        platform::testing::TestDevice t;
        file = t.preferenceFile();
        PlayerPrefs::SetString("languageCode", "zh-CN");
        PlayerPrefs::SetInt("RecentEpisode", 4);
        EXPECT_EQ(PlayerPrefs::GetString("languageCode"), "zh-CN");
        PlayerPrefs::Save();
        ASSERT_TRUE(t.device().preferences().Flush());
        // A second store on the same path sees only what is on disk, hence Flush() first.
        platform::PreferenceStore reopened{file};
        EXPECT_EQ(reopened.GetInt("RecentEpisode", -1), 4);
        PlayerPrefs::DeleteAll();
        EXPECT_FALSE(PlayerPrefs::HasKey("languageCode"));
    }
    // Without a device: defaults, and a write is refused with an error.
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("RecentEpisode", -1), -1);
    PlayerPrefs::SetInt("RecentEpisode", 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "RecentEpisode"));
}

TEST(LocalizationTable, TextsFollowTheCurrentLanguage)
{
    platform::LocalizationTable table;
    ASSERT_TRUE(table.LoadJson(R"({"en-US":{"hello":"Hello"},"zh-CN":{"hello":"你好"}})"));
    EXPECT_FALSE(table.LoadJson("[1]"));
    int changes = 0;
    auto c = table.languageChanged().Connect([&](const platform::LocalizationTable&) { ++changes; });
    // The texts are loaded, but no language is chosen yet, so even a known key has none.
    EXPECT_FALSE(table.GetText("hello"));
    table.SetCurrentLanguageCode("zh-CN");
    EXPECT_EQ(table.GetText("hello").value_or(""), "你好");
    table.SetCurrentLanguageCode("en-US");
    EXPECT_EQ(table.GetText("hello").value_or(""), "Hello");
    EXPECT_FALSE(table.GetText("missing"));
    // One call for each of the two switches; the lookups and the missing key cause none.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(table.LanguageCodes(), (std::vector<std::string>{"en-US", "zh-CN"}));
}
