/*
 * Checks that PreferenceStore shows a set value at once but puts it on the disk only through a
 * save. Save writes before it returns; SaveInBackground hands the work on, and Flush or the end of
 * the store waits for it. Most tests therefore open a second store on the same file, which sees
 * just what was written. Each test works in its own TempDir, declared first so that it outlives
 * the stores using it.
 */
#include "TempDir.h"
#include "engine/Debug.h"
#include "platform/files/File.h"
#include "platform/prefs/PreferenceStore.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

using namespace platform;

TEST(PreferenceStore, ValuesAreVisibleAtOnceAndSurviveARestartAfterSave)
{
    TempDir dir;
    auto file = dir / "config/prefs.json";
    {
        PreferenceStore prefs{file};
        prefs.SetString("languageCode", "vi");
        prefs.SetInt("RecentEpisode", -7);
        EXPECT_EQ(prefs.GetString("languageCode"), "vi");
        EXPECT_TRUE(prefs.HasKey("RecentEpisode"));
        ASSERT_TRUE(prefs.Save());
        // Set after the save and never handed to another, so the end of the scope must not write
        // it.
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
    // A new store reads the file, so this shows that the deletion was saved and not just made in
    // memory.
    EXPECT_FALSE(PreferenceStore{dir / "p.json"}.HasKey("b"));
}

TEST(PreferenceStore, DamagedFileStartsEmptyWithAnError)
{
    TempDir dir;
    ASSERT_TRUE(File::WriteAllText(dir / "p.json", "{\"a\":1,"));
    // Must stand before the store is created, as the damaged file is read and reported while it is
    // being constructed.
    engine::LogCapture logs;
    PreferenceStore prefs{dir / "p.json"};
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "damaged"));
}

// Saves in the background while another reader watches the file: it only ever finds a whole
// snapshot, never an older one after a newer, and the last value is there once flushed.
TEST(PreferenceStore, BackgroundSavesLandInOrderAndTheLastWins)
{
    TempDir dir;
    auto file = dir / "p.json";
    PreferenceStore prefs{file};
    std::atomic<bool> done{false};
    std::vector<int32_t> seen;
    bool whole = true;
    // Until done is set, seen and whole belong to this thread; the test reads them after the join,
    // so they need no lock.
    std::thread reader([&] {
        while (!done) {
            auto text = File::ReadAllText(file);
            // The file does not exist before the first save lands, so a failed read is no sign of
            // a torn one.
            if (!text)
                continue;
            auto root = nlohmann::json::parse(*text, nullptr, false);
            if (!root.is_object() || !root.contains("n")) {
                whole = false;
                continue;
            }
            seen.push_back(root["n"].get<int32_t>());
        }
    });
    for (int32_t n = 0; n < 300; ++n) {
        prefs.SetInt("n", n);
        prefs.SetString("word", "w" + std::to_string(n));
        prefs.SaveInBackground();
        // The pauses give saves time to land in between, so the reader has a chance to meet more
        // than the last value.
        if (n % 50 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(prefs.Flush());
    done = true;
    reader.join();
    EXPECT_TRUE(whole);
    // Equal neighbours are fine, since the reader may find the same snapshot many times; a step
    // back is not.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    PreferenceStore again{file};
    EXPECT_EQ(again.GetInt("n"), 299);
    EXPECT_EQ(again.GetString("word"), "w299");
}

TEST(PreferenceStore, TheEndOfTheStoreWritesWhatWasSavedInTheBackground)
{
    TempDir dir;
    auto file = dir / "config/p.json";
    {
        // There is no Flush here: leaving the scope has to write the newest state, with both keys.
        PreferenceStore prefs{file};
        prefs.SetString("languageCode", "zh-CN");
        prefs.SaveInBackground();
        prefs.SetInt("RecentEpisode", 3);
        prefs.SaveInBackground();
    }
    PreferenceStore again{file};
    EXPECT_EQ(again.GetString("languageCode"), "zh-CN");
    EXPECT_EQ(again.GetInt("RecentEpisode"), 3);
}

TEST(PreferenceStore, AFailedBackgroundSaveIsLoggedAndFlushTellsIt)
{
    TempDir dir;
    ASSERT_TRUE(File::WriteAllText(dir / "file", "x"));
    engine::LogCapture logs;
    // The name file belongs to a plain file, so no folder can be made there and every save to this
    // path fails.
    PreferenceStore prefs{dir / "file/p.json"};
    prefs.SetInt("a", 1);
    prefs.SaveInBackground();
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "Preferences were not saved"));
    EXPECT_FALSE(prefs.Save());
}
