// The single-customer role-play and its simulator played through the built `voxla` as the pilot
// trainee would, against a local backend in this process.
#include "tests/app/VoxlaBinaryTest.h"

#include <set>

namespace {

// The pilot trainee opens Season Two from the programme list and its first episode.
const char* const kToSeasonTwo = "wait-until all 60\n"
                                 "tap \"Training\"\n"
                                 "wait-until text \"Menu\" 10\n"
                                 "tap \"Menu\"\n"
                                 "wait-until text \"My programmes\" 10\n"
                                 "tap \"My programmes\"\n"
                                 "wait-until text \"Season Two\" 10\n"
                                 "tap \"Season Two\"\n"
                                 "wait-until text \"Episode 1\" 60\n"
                                 "tap \"Episode 1\"\n"
                                 "wait-until text \"Bike shop role-play\" 10\n"
                                 // The episode's games slide in.
                                 "wait 1\n";

// An acceptable greeting, the green zone's best answer, then the ways through the customer's
// questions: 3 of 4, and the customer is happy at the end.
const char* const kThroughTheShop =
    "wait-until text \"Continue\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"Ms. Vendrae walks into your bike shop. Greet her and find out what she needs.\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"Ask trainer\" 5\n"
    "tap \"Ask trainer\"\n"
    "wait-until text \"Ask who the bike is for before you talk about bikes.\" 5\n"
    "tap \"Got it\"\n"
    "tap \"Continue\"\n"
    "wait-until text \"Hello, we have lots of bikes.\" 5\n"
    "screen\n"
    "tap \"Hello, we have lots of bikes.\"\n"
    "wait-until text \"Continue\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"I can see that.\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"Well done: she is happy to keep talking.\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"Continue\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"A light frame that fits her, and good brakes.\" 5\n"
    "screen\n"
    "tap \"A light frame that fits her, and good brakes.\"\n"
    "wait-until text \"That sounds right. What would you show me?\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"Let me show you our lightest model.\" 5\n"
    "tap \"Let me show you our lightest model.\"\n"
    "wait-until text \"Continue\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"She will love it. Can I take it today?\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"Quick, choose!\" 5\n"
    "tap \"Yes, I will get it ready for you.\"\n"
    "wait-until text \"Continue\" 5\n"
    "tap \"Continue\"\n"
    "wait-until text \"The customer is happy: you passed!\" 5\n"
    "wait-until text \"75%\" 5\n"
    "screen\n";

// Fixture that plays every script as one fixed pilot trainee and can count the score uploads. The
// server, its request log and the backend come from the base class, so a test can still look at
// them after Play returns.
class SingleCustomerBinary : public LocalBackendBinary {
protected:
    // Hides the base's two-argument Play, so the call has to name the base class: an unqualified
    // Play would find this one-argument version and not compile.
    RunResult Play(const std::string& script) { return LocalBackendBinary::Play(script, kTrainee); }
    // Counts upload requests, not score records: one POST can carry several records, so the first
    // test expects 1 here beside four stored scores. Any text around the matched part of the path
    // is accepted.
    int ScorePosts() const
    {
        int posts = 0;
        for (const auto& request : server.Requests())
            if (request.method == "POST" &&
                request.path.find("UserScores/NewScoresBaseContentful") != std::string::npos)
                ++posts;
        return posts;
    }

    // Both the play and the later Scores lookups use this id, so the records read back belong to
    // the trainee who played.
    static constexpr const char* kTrainee = "dev-trainee";
};

} // namespace

TEST_F(SingleCustomerBinary, TheBikeShopRoleplayPlaysFromItsTileToTheResultAndItsScoresReachTheBackend)
{
    // The first piece is made a std::string because two plain character pointers cannot be joined
    // with +; the neighbouring literals are merged before any + applies. The shop script ends on a
    // "screen", so the result is printed before the taps that leave it.
    std::string script = Write("shop.txt", std::string{kToSeasonTwo} +
                                               "tap \"Bike shop role-play\"\n"
                                               "wait-until scene RoleplaySingleCustomer 10\n" +
                                               kThroughTheShop +
                                               // The upload's loading indicator covers the screen a while.
                                               "wait-until text \"Exit\" 15\n"
                                               "tap \"Continue\"\n"
                                               "wait-until scene Main 10\n"
                                               "quit\n");
    RunResult run = Play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    // The line break and indentation are part of the match: they tie the name to the text directly
    // under its area. The introduction also says "Ms. Vendrae", so the bare name would prove
    // nothing about the label.
    EXPECT_NE(run.output.find("PromptNameArea\n        \"Ms. Vendrae\""), std::string::npos)
        << "the customer's name" << run.output;
    // The next two searches start from this position, so that earlier screens with the same texts
    // don't count. It must be found first, which is why this check ends the test on failure.
    const auto greenZone = run.output.find("NPCGreenZoneLineArea");
    ASSERT_NE(greenZone, std::string::npos) << run.output;
    // Compares positions in the printed screen, where the question has to come before the answer.
    // A missing question gives npos, the largest position, and so fails the comparison.
    EXPECT_LT(run.output.find("\"What matters most in a first bike?\"", greenZone),
              run.output.find("button \"The colour she likes.\"", greenZone))
        << "the green-zone question over its answers\n"
        << run.output;
    // The second text names the best greeting although the script tapped "Hello, we have lots of
    // bikes.", so the result has to show the better answer and not just echo the pick.
    for (const char* shown :
         {"\"Answer 1\"", "\"Best answer: Good morning! How old is she?\"", "button \"Exit\""})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;

    EXPECT_EQ(ScorePosts(), 1);
    auto scores = backend->progress().Scores(kTrainee);
    // Stops here on a wrong count, because the loop reads scores[0]. All four records came in the
    // single POST checked above.
    ASSERT_EQ(scores.size(), 4u) << run.output;
    // The picks keep their duplicates, since each is expected twice; a plain set would also accept
    // a single record per pick. For the skills only the distinct ids matter.
    std::multiset<std::string> picks;
    std::set<std::string> skills;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 1113);
        EXPECT_EQ(score["CompletedAsPercent"], 75);
        EXPECT_EQ(score["IsGamePassed"], true);
        EXPECT_EQ(score["TrainingSessionId"], 110);
        // The time differs from run to run, so the records are compared with the first one rather
        // than with a fixed value.
        EXPECT_EQ(score["GameCompletedTime"], scores[0]["GameCompletedTime"]) << "one play, one time";
        picks.insert(score["GameContentfulId"].get<std::string>());
        skills.insert(score["SkillContentfulId"].get<std::string>());
    }
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(picks, (std::multiset<std::string>{"GZC 2A", "GZC 2A", "UC 1B", "UC 1B"}));
    EXPECT_EQ(skills, (std::set<std::string>{"sk-p-sim1-needs", "sk-p-sim1-rapport"}));
}

TEST_F(SingleCustomerBinary, TheSimulatorPlaysTheSameGameAndPostsNothing)
{
    // Opens game 1113, the id the first test finds in its records, directly in the simulator scene
    // instead of through its tile. The shop script then runs unchanged up to its "75%" result, so
    // the absence of scores below is not due to an unfinished play. There is no wait for "Exit"
    // here, as no upload covers the screen.
    std::string script = Write("sims.txt", std::string{kToSeasonTwo} +
                                               "play-game 1113 RoleplaySimulator\n"
                                               "wait-until scene RoleplaySimulator 10\n"
                                               "wait-until text \"Go\" 5\n"
                                               "screen\n"
                                               "tap \"Go\"\n" +
                                               kThroughTheShop +
                                               "tap \"Continue\"\n"
                                               "wait-until scene Main 10\n"
                                               "quit\n");
    RunResult run = Play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"Find out what the customer needs before you offer anything\""),
              std::string::npos)
        << "the objective first\n"
        << run.output;
    // Checked from both sides: no upload request reached the server, and the backend holds no
    // record for the trainee.
    EXPECT_EQ(ScorePosts(), 0);
    EXPECT_TRUE(backend->progress().Scores(kTrainee).empty());
}
