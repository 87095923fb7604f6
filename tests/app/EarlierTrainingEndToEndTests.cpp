// The gallery's earlier training parts and first-time popups, as a developer opens them from the
// device console.
#include "VoxlaBinaryTest.h"

// Everything runs in one start of the binary, and the checks afterwards cut the collected output
// into screens. The order of the `screen` commands in the script therefore decides which text each
// check sees.
TEST_F(VoxlaBinary, TheGalleryShowsTheEarlierCardsWithTheirBannerAndTheFirstTimePopups)
{
    std::string script = Write("earlier.txt", "wait-until all 60\n"
                                              "gallery earlier-episode-card\n"
                                              "wait-until text \"Discovery\" 5\n"
                                              "screen\n"
                                              "tap \"Expand\"\n"
                                              "wait-until text \"The episode's games\" 5\n"
                                              "wait 1.5\n"
                                              "screen\n"
                                              "back\n"
                                              "gallery ftx-profile-popup\n"
                                              "wait-until text \"Great choice\" 5\n"
                                              "gallery ftx-ready-popup\n"
                                              "wait-until text \"Ready to start?\" 5\n"
                                              "tap \"Start\"\n"
                                              "screen\n"
                                              "gallery ftx-older-slides\n"
                                              "wait-until text \"Welcome to your training\" 5\n"
                                              "tap \"Continue\"\n"
                                              "wait 2.5\n"
                                              "screen\n"
                                              "back\n"
                                              "screen\n"
                                              "quit\n");
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // Each `screen` prints the gallery's title first: the text from one title to the next is
    // what that screen showed.
    auto shownUnder = [&run](const std::string& title, size_t from = 0) {
        const size_t at = run.output.find(title, from);
        // An absent title gives an empty string, so a later search for expected text fails with a
        // message instead of `substr` throwing.
        if (at == std::string::npos)
            return std::string();
        // The slice ends where the next "scene Main" begins. After the last one `find` gives npos,
        // and the huge count that results is cut by `substr` to the end of the output.
        return run.output.substr(at, run.output.find("scene Main", at) - at);
    };
    const std::string cards = shownUnder("\"The earlier episode cards");
    for (const char* shown : {"\"Discovery\"", "\"2\"", "button \"Play\"", "button \"Opening call\"",
                              "button \"Discovery\"", "Locked (disabled)"})
        EXPECT_NE(cards.find(shown), std::string::npos) << shown << "\n" << cards;
    // The cards are printed twice under the same title, before and after "Expand". Starting one
    // character past the first title makes the search land on the second printing.
    const std::string expanded =
        shownUnder("\"The earlier episode cards", run.output.find("\"The earlier episode cards") + 1);
    EXPECT_NE(expanded.find("\"The episode's games\""), std::string::npos) << expanded;
    // The check above has already shown that this slice holds the expanded view, so a missing
    // button here is not just an empty slice.
    EXPECT_EQ(expanded.find("button \"Discovery\""), std::string::npos) << "the expanded card is gone\n"
                                                                        << expanded;
    // The script prints this popup only after tapping "Start", so the slice shows the state after
    // the tap.
    const std::string ready = shownUnder("\"The first-time experience's ready-to-start popup\"");
    EXPECT_EQ(ready.find("Ready to start?"), std::string::npos) << "Start closes it\n" << ready;
    const std::string slides = shownUnder("\"The first-time experience's older slide show\"");
    EXPECT_NE(slides.find("\"Play a little every day\""), std::string::npos) << slides;
    // The script's final `screen` comes after the last `back`, so searching from the last "scene
    // Main" leaves out the popups that earlier screens printed.
    const size_t last = run.output.rfind("scene Main");
    EXPECT_EQ(run.output.find("popup Gallery", last), std::string::npos) << "back returns to Main";
}
