// The more-packages screen as the pilot trainee reaches it from the training header's menu, and
// the way from it to the trainee's second season.
#include "VoxlaBinaryTest.h"

TEST_F(VoxlaBinary, ThePilotTraineeMarksAPackageAndOpensSeasonTwoFromTheMorePackagesScreen)
{
    std::string script = Write("packages.txt", "wait-until all 60\n"
                                               "tap \"Training\"\n"
                                               "wait-until text \"Menu\" 10\n"
                                               "tap \"Menu\"\n"
                                               "wait-until text \"Interested\" 10\n"
                                               "tap \"Interested\"\n"
                                               "wait 0.2\n"
                                               "screen\n"
                                               "swipe left\n"
                                               "wait-until text \"Coaching\" 5\n"
                                               "screen\n"
                                               "tap \"My programmes\"\n"
                                               "wait-until text \"Season Two\" 10\n"
                                               "log 40\n"
                                               "tap \"Season Two\"\n"
                                               "wait-until text \"Episode 1\" 60\n"
                                               "screen\n"
                                               "quit\n");
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // The first page, its toggle turned on and the notice sliding in.
    EXPECT_NE(run.output.find("\"Negotiation\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(x) \"Interested\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("PackageInterestedNotification\n          \"New package\""), std::string::npos)
        << run.output;
    // The swipe turns to the second package, whose toggle is still off.
    EXPECT_NE(run.output.find("\"Grow your team\"\n              [3] ( ) \"Interested\""), std::string::npos)
        << run.output;
    // Leaving the screen sends the one change.
    EXPECT_NE(run.output.find("PostPackageSubscription"), std::string::npos) << run.output;
    // Season Two's episodes, reached through the programme list.
    const auto season = run.output.rfind("\"Season Two\"");
    ASSERT_NE(season, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("button \"Episode 1\"", season), std::string::npos) << run.output;
}
