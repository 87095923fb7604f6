/*
 * Checks that PreferenceStore answers from memory at once, reaches the disk only through Save, and
 * treats an unreadable file as an empty store.
 */
#include "TempDir.h"
#include "engine/Debug.h"
#include "platform/files/File.h"
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(PreferenceStore, ValuesAreVisibleAtOnceAndSurviveARestartAfterSave)
{
    TempDir dir;
    // The config folder does not exist yet, so saving also depends on the store creating it.
    auto file = dir / "config/prefs.json";
    {
        PreferenceStore prefs{file};
        prefs.SetString("languageCode", "vi");
        prefs.SetInt("RecentEpisode", -7);
        EXPECT_EQ(prefs.GetString("languageCode"), "vi");
        EXPECT_TRUE(prefs.HasKey("RecentEpisode"));
        ASSERT_TRUE(prefs.Save());
        // Set after Save and then dropped with the store, which shows that destruction does not
        // write pending values.
        prefs.SetInt("NotSaved", 1);
    }
    PreferenceStore again{file};
    EXPECT_EQ(again.GetString("languageCode", "en"), "vi");
    EXPECT_EQ(again.GetInt("RecentEpisode"), -7);
    EXPECT_FALSE(again.HasKey("NotSaved"));
    EXPECT_EQ(again.GetInt("missing", 42), 42);
    EXPECT_EQ(again.GetInt("languageCode", 3), 3); // a text is not an integer
}

TEST(PreferenceStore, DeleteKeyAndDeleteAll)
{
    TempDir dir;
    PreferenceStore prefs{dir / "p.json"};
    prefs.SetInt("a", 1);
    prefs.SetString("b", "x");
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(PreferenceStore{dir / "p.json"}.HasKey("b"));
}

TEST(PreferenceStore, DamagedFileStartsEmptyWithAnError)
{
    TempDir dir;
    ASSERT_TRUE(File::WriteAllText(dir / "p.json", "{\"a\":1,"));
    // Capturing starts before the store is built, so an error logged as early as its constructor
    // is caught.
    engine::LogCapture logs;
    PreferenceStore prefs{dir / "p.json"};
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "damaged"));
}
