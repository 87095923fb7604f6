// The performance screen as the pilot trainee reaches it from the navigation bar.
#include "VoxlaBinaryTest.h"

// Visits the screen's pages first and its two games last, because each game leaves Main for a
// scene of its own. The first game is left through "Exit", and the script waits for Main before it
// starts the second from there. The run ends as soon as the second game's scene appears, without
// playing it.
TEST_F(VoxlaBinary, ThePilotTraineesPerformanceScreenPagesAndQuickPlay)
{
    std::string script = Write("performance.txt", "wait-until all 60\n"
                                                  "tap \"Performance\"\n"
                                                  "wait-until text \"About the score\" 10\n"
                                                  "screen\n"
                                                  "tap \"About the score\"\n"
                                                  "wait-until text \"Got it\" 5\n"
                                                  "tap \"Got it\"\n"
                                                  "wait-until text \"See all skills\" 5\n"
                                                  "tap \"See all skills\"\n"
                                                  "wait-until text \"Back\" 5\n"
                                                  "screen\n"
                                                  "tap \"Back\"\n"
                                                  "wait-until text \"Play today's game\" 5\n"
                                                  "tap \"Play today's game\"\n"
                                                  "wait-until scene Listening 30\n"
                                                  "wait-until text \"Exit\" 10\n"
                                                  "tap \"Exit\"\n"
                                                  "wait-until scene Main 30\n"
                                                  "wait-until text \"Increase your score\" 20\n"
                                                  "tap \"Increase your score\"\n"
                                                  "wait-until scene MultipleChoiceText 60\n"
                                                  "quit\n");
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    // Status 0: every wait of the script held, the two games' scenes included.
    ASSERT_EQ(run.status, 0) << run.output;
    // The quotes belong to the searched text, so a label must match as a whole: "today" is not
    // satisfied by the button "Play today's game", nor "600" by a longer number. A missing label
    // is reported by name and the loop goes on to the next.
    for (const char* shown : {"\"of 12 trainees\"", "\"Top 25%\"", "\"Group average: 36%\"", "\"140 points\"",
                              "\"600\"", "\"Needs some work\"", "\"today\"", "\"Progress badges\"",
                              "button \"Steady learner\" locked", "\"Opening\"", "\"Greeting\""})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
    // The whole output is searched, so this exact label may not appear on any screen printed
    // during the run.
    EXPECT_EQ(run.output.find("\"Objections\""), std::string::npos) << "a category without skills has no row";
}
