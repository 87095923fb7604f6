/*
 * Checks that values are stored under a key made from a scope and a name, and that they come back
 * unchanged. PlayerPrefs is read directly in places, to see the real stored key and text and not
 * just what the helper returns. The last test saves to disk and opens the file with a second
 * store.
 */
#include "helpernet/PreferencesHelper.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

using namespace ZarvoHelper;
using platform::PlayerPrefs;

namespace {

struct Progress {
    std::string Level;
    std::vector<int32_t> Stars;
    // The comparisons of read records with the original need this operator.
    bool operator==(const Progress&) const = default;
    VOXLA_RECORD(Progress, VOXLA_FIELD(Level), VOXLA_FIELD(Stars))
};

} // namespace

TEST(PreferencesHelper, ScopedKeysAndTheirFormatStep)
{
    struct Case {
        std::optional<std::string> scope;
        std::string key, stored;
    };
    // With a scope, the braces go through a format step, so a doubled brace becomes a single one:
    // "a{{b}}." and "k" give "a{b}.k". Without a scope the key is used as it stands, and even
    // "{x}" is accepted.
    for (const Case& c : std::vector<Case>{{"user1.", "level", "user1.level"},
                                           {"a{{b}}.", "k", "a{b}.k"},
                                           {std::nullopt, "{x}", "{x}"},
                                           {std::nullopt, "plain", "plain"}})
        EXPECT_EQ(PreferencesHelper::IO(c.scope).Key(c.key), c.stored);
    // A lone brace or a placeholder, in the scope or in the key.
    for (auto [scope, key] : std::vector<std::pair<std::string, std::string>>{
             {"a{", "k"}, {"a}", "k"}, {"{0}", "k"}, {"s.", "{1}"}})
        EXPECT_THROW(PreferencesHelper::IO(scope).Key(key), std::invalid_argument) << scope << key;
}

TEST(PreferencesHelper, ValuesGoToTheStoreUnderTheScopedKey)
{
    platform::testing::TestDevice device;
    // Both helpers write to the same store, so the scope alone keeps their keys apart.
    auto user1 = PreferencesHelper::IO("user1.");
    auto user2 = PreferencesHelper::IO("user2.");
    user1.WriteString("name", "Kim");
    user1.WriteInt("level", 4);
    user1.WriteFloat("volume", 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("user1.name"), "Kim");
    EXPECT_EQ(user1.ReadInt("level"), 4);
    EXPECT_EQ(user1.ReadFloat("volume"), 0.25f);
    // Another scope, and missing keys, read as the store's empty values.
    EXPECT_EQ(user2.ReadString("name"), "");
    EXPECT_EQ(user2.ReadInt("level"), 0);
    EXPECT_EQ(user2.ReadFloat("volume"), 0.0f);

    Progress p{"intro", {3, 1}};
    user1.WriteJson("progress", p);
    EXPECT_EQ(PlayerPrefs::GetString("user1.progress"), R"({"Level":"intro","Stars":[3,1]})");
    EXPECT_EQ(user1.ReadJson<Progress>("progress"), p);
    // A missing record gives an empty optional, whereas missing text, integers and floats give ""
    // and 0.
    EXPECT_EQ(user2.ReadJson<Progress>("progress"), std::nullopt);

    // A bad scope reads and writes nothing.
    auto bad = PreferencesHelper::IO("x{");
    // The exception comes when a key is built, not when the scope is given, so creating the helper
    // succeeds and the write fails.
    EXPECT_THROW(bad.WriteInt("k", 1), std::invalid_argument);
    EXPECT_THROW(bad.WriteJson("k", p), std::invalid_argument);
    EXPECT_FALSE(PlayerPrefs::HasKey("x{k"));
}

TEST(PreferencesHelper, FloatsSurviveASave)
{
    platform::testing::TestDevice device;
    PreferencesHelper::IO(std::nullopt).WriteFloat("f", 0.1f);
    PreferencesHelper::IO(std::nullopt).WriteFloat("whole", 2.0f);
    ASSERT_TRUE(device.device().preferences().Save());
    // A new store on the same file makes the values come from disk and not from memory.
    platform::PreferenceStore again(device.preferenceFile());
    EXPECT_EQ(again.GetFloat("f"), 0.1f);
    // A whole float must keep its type in the file: 2.0 reads back as a float, and asking for an
    // integer gives 0, not 2.
    EXPECT_EQ(again.GetFloat("whole"), 2.0f);
    EXPECT_EQ(again.GetInt("whole"), 0) << "a float is not an integer";
}
