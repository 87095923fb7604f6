// The settings screen as a trainee uses it from the navigation bar.
#include "VoxlaBinaryTest.h"

// Walks through settings in one run and judges it afterwards from the printed output. Music is
// tapped once, so both of its states must appear; the language goes to Chinese and back; the
// profile is opened for editing and saved.
TEST_F(VoxlaBinary, SettingsSwitchesLanguageProfileAndEditMode)
{
    // A state can be checked later only if a "screen" or "intents" step prints it while it is up,
    // hence one before and one after the Music tap. "choose 2 2" picks entry 2, ChineseSimplified,
    // and the wait for 语言 shows the labels have changed. "choose 2 1" returns to entry 1, English,
    // which the later steps need because they look for "Edit" and "Save".
    std::string script = Write("settings.txt", "wait-until all 60\n"
                                               "tap \"Settings\"\n"
                                               "wait-until text \"Log out\" 10\n"
                                               "screen\n"
                                               "tap \"Music\"\n"
                                               "screen\n"
                                               "tap \"Send feedback\"\n"
                                               "intents\n"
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
    // Each text is searched for in the whole output, so a new entry needs a step in the script
    // that prints it.
    for (const char* shown :
         {"switch \"Music\" on", "switch \"Music\" off", "\"v2.0.0\"",
          "dropdown \"English\" [1 \"English\", 2 \"ChineseSimplified\"]", "dropdown \"ChineseSimplified\"",
          "input EditName: \"Development Trainee\"", "\"mailto:feedback@voxla.local?subject=Feedback&body="})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
}

TEST_F(VoxlaBinary, TheGalleryListsItsEntriesShowsOneAndBackReturnsToMain)
{
    // The unknown entry has to come last, since no step after it would run. The "screen" right
    // after the first "back" prints the state that the end of the test examines.
    std::string script = Write("gallery.txt", "wait-until all 60\n"
                                              "gallery\n"
                                              "gallery summary-chart\n"
                                              "wait-until text \"Match Use Cases\" 5\n"
                                              "screen\n"
                                              "back\n"
                                              "screen\n"
                                              "gallery links\n"
                                              "wait-until text \"write to us\" 5\n"
                                              "screen\n"
                                              "back\n"
                                              "gallery no-such-entry\n"
                                              "quit\n");
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    // The unknown entry stops the script with its reason; everything before it held.
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no gallery entry named \"no-such-entry\""), std::string::npos) << run.output;
    // The first eight are names from the plain "gallery" listing; the others come from the two
    // entries that are opened and printed.
    for (const char* shown :
         {"summary-chart ", "application-badges ", "score-popup ", "avatar-picker ", "earlier-episode-card ",
          "ftx-profile-popup ", "ftx-ready-popup ", "ftx-older-slides ", "\"Custormer Challenge\"",
          "\"Best: 8200\"", "link \"guide\" -> https://help.voxla.local/guide"})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
    // After back, Main's own screen is uncovered again.
    const size_t back = run.output.find("scene Main", run.output.find("\"Best: 8200\""));
    // The search starts at the chart's "Best: 8200", so it finds the first screen printed after
    // the chart was closed. If the chart never appeared, the search starts past the end and this
    // fails too.
    ASSERT_NE(back, std::string::npos);
    // Cuts out that one screen, up to the next "scene Main", so that the popup of the links entry
    // opened later is not counted. With starts at 500 and 900 it takes 400 characters.
    const std::string after = run.output.substr(back, run.output.find("scene Main", back + 1) - back);
    EXPECT_EQ(after.find("popup Gallery"), std::string::npos) << after;
    EXPECT_NE(after.find("button \"Training\""), std::string::npos) << after;
}
