// The built `voxla` binary on a data folder where something stands in the way of its own files.
#include "VoxlaBinaryTest.h"

// A folder where a cache, the token file, the preference file or the module archive's download
// goes: the first start writes each file in its place, and the next one signs in silently.
TEST_F(VoxlaBinary, FoldersWhereTheAppsFilesGoGiveWayAndTheNextStartSignsInSilently)
{
    const std::string owned[] = {DataDir() + "/login.txt",
                                 DataDir() + ".prefs.json",
                                 DataDir() + "/tasks.zarvo",
                                 DataDir() + "/badges/badges.zarvo",
                                 DataDir() + "/performance/performance.zarvo",
                                 DataDir() + "/combinedModules/coreGame.zarvo"};
    for (const auto& path : owned) {
        fs::create_directories(path + "/inside");
        std::ofstream(path + "/inside/x") << "in the way";
    }
    fs::create_directories(DataDir() + "/combinedModules/S1-combined.zip/inside");

    std::string script = Write("all.txt", "wait-until all 120\nquit\n");
    RunResult first = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(first.status, 0) << first.output;
    for (const auto& path : owned)
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_TRUE(fs::exists(DataDir() + "/combinedModules/task0conv_intro.xml")) << "the module loaded";
    auto tokens = Tokens();
    ASSERT_TRUE(tokens.is_object() && tokens.contains("RefreshToken")) << "no token file after the sign-in";

    RunResult second = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(Tokens()["RefreshToken"], tokens["RefreshToken"]) << "signed in afresh instead of renewing";
}
