// The settings screen as a trainee uses it from the navigation bar.
#include "VoxlaBinaryTest.h"

TEST_F(VoxlaBinary, SettingsSwitchesLanguageProfileAndEditMode)
{
    std::string script = Write("settings.txt", "wait-until all 60\n"
                                               "tap \"Settings\"\n"
                                               "wait-until text \"Log out\" 10\n"
                                               "screen\n"
                                               "tap \"Music\"\n"
                                               "screen\n"
                                               "tap \"Profile\"\n"
                                               "wait-until text \"Edit\" 5\n"
                                               "tap \"Language\"\n"
                                               "wait-until text \"Region\" 5\n"
                                               "screen\n"
                                               "choose 2 2\n"
                                               "wait-until text \"语言\" 5\n"
                                               "screen\n"
                                               "choose 2 1\n"
                                               "wait-until text \"Language\" 5\n"
                                               "back\n"
                                               "tap \"Edit\"\n"
                                               "wait-until text \"Save\" 5\n"
                                               "screen\n"
                                               "tap \"Save\"\n"
                                               "wait-until text \"Edit\" 5\n"
                                               "quit\n");
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* shown : {"switch \"Music\" on", "switch \"Music\" off", "\"v2.0.0\"",
                              "dropdown \"English\" [1 \"English\", 2 \"ChineseSimplified\"]",
                              "dropdown \"ChineseSimplified\"", "input EditName: \"Development Trainee\""})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
}
