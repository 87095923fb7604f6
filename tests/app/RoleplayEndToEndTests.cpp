// The session role-play played through the built `voxla` as a trainee would, against a local backend.
#include "platform/analytics/AnalyticsSdk.h"
#include "tests/app/VoxlaBinaryTest.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace {

// The foundation trainee opens the module, closes the notice of the badge the load awarded, and
// starts the episode's role-play from its banner.
const char* const kToTheRoleplay = "wait-until essential 60\n"
                                   "wait 2\n"
                                   "tap \"培训\"\n"
                                   "wait-until text \"Foundations One\" 20\n"
                                   "wait 1\n"
                                   "tap \"Foundations One\"\n"
                                   "wait-until all 60\n"
                                   "wait-until text \"您解锁了一枚徽章！\" 30\n"
                                   "tap \"x\"\n"
                                   "wait 1.5\n"
                                   "tap \"开始\"\n"
                                   "wait-until scene RoleplayV3 10\n";

// The foundation trainee's app against a local backend in this process, which keeps what it was sent.
class RoleplayBinary : public LocalBackendBinary {
protected:
    // This one-argument Play hides the base's, so the call has to name LocalBackendBinary; an
    // unqualified two-argument call would find just this overload and not compile.
    RunResult Play(const std::string& script) { return LocalBackendBinary::Play(script, kTrainee); }

    // The id does double duty: Play starts the app as this trainee, and the tests look up the
    // backend's scores under it. Using one constant keeps the two from drifting apart.
    static constexpr const char* kTrainee = "dev-trainee-zh";
};

} // namespace

// The script drives the whole play and quits, then the checks go through three places in turn: the
// printed transcript, the requests the server received and the score records the backend stored.
// The script waits for a line's own text before tapping where it can, because the same continue
// button comes back at nearly every step.
TEST_F(RoleplayBinary, TheSessionRoleplayPlaysFromItsBannerAndItsScoresReachTheBackend)
{
    // An acceptable answer in the first conversation, the best one in the green zone: 3 of 4.
    std::string script = Write("roleplay.txt", std::string{kToTheRoleplay} +
                                                   "wait-until text \"继续\" 5\n"
                                                   "tap \"继续\"\n"
                                                   "wait-until text \"早上好！我想给女儿买一辆自行车。\" 5\n"
                                                   "screen\n"
                                                   "tap \"继续\"\n"
                                                   "wait-until text \"问候顾客。\" 5\n"
                                                   "tap \"继续\"\n"
                                                   "wait-until text \"您好，我们有很多自行车。\" 5\n"
                                                   "screen\n"
                                                   "tap \"您好，我们有很多自行车。\"\n"
                                                   "wait-until text \"我看得出来。\" 5\n"
                                                   "tap \"继续\"\n"
                                                   "wait-until text \"做得好：顾客愿意继续交谈。\" 5\n"
                                                   "tap \"继续\"\n"
                                                   "wait-until text \"继续\" 5\n"
                                                   "tap \"继续\"\n"
                                                   "wait-until text \"轻便合身的车架和好的刹车。\" 5\n"
                                                   "screen\n"
                                                   "tap \"轻便合身的车架和好的刹车。\"\n"
                                                   "wait-until text \"听起来不错。我们试一辆吧。\" 5\n"
                                                   "tap \"继续\"\n"
                                                   "wait-until text \"75%\" 5\n"
                                                   "screen\n"
                                                   "wait-until text \"退出\" 15\n"
                                                   "wait 1.5\n"
                                                   "tap \"退出\"\n"
                                                   "wait-until scene Main 10\n"
                                                   "wait-until text \"75%\" 10\n"
                                                   "quit\n");
    RunResult run = Play(script);
    // A run that failed or timed out makes the checks below meaningless, so the test stops here
    // and prints the transcript.
    ASSERT_EQ(run.status, 0) << run.output;
    // An exception that was logged and survived need not change the exit status, so the transcript
    // is searched for one separately.
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"Ms. Vendrae\""), std::string::npos) << "the customer's name" << run.output;
    // The script never taps or waits for this answer, so finding it as a button shows that the
    // choices not taken were on the screen too.
    EXPECT_NE(run.output.find("button \"早上好！她几岁了？\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"第一辆自行车应该注意什么？\""), std::string::npos)
        << "the green zone's question above its answers\n"
        << run.output;
    // The result screen: the headline, the counts and one row per answer, with the best answer
    // under the acceptable one.
    for (const char* shown : {"\"不错！\"", "\"回答 1\"", "\"您好，我们有很多自行车。\"", "最佳回答",
                              "\"轻便合身的车架和好的刹车。\"", "button \"重玩\"", "button \"退出\""})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;

    // One post of the play's four records: two skills for each of the two graded picks.
    int posts = 0;
    // The path is matched by a part of it, whatever comes before or after, and the method is
    // checked as well so that a read of a similar path would not count.
    for (const auto& request : server.Requests())
        if (request.method == "POST" &&
            request.path.find("UserScores/NewScoresBaseContentful") != std::string::npos)
            ++posts;
    // The four records have to travel together: a post per answer would give 2 here, and a post
    // per record 4.
    EXPECT_EQ(posts, 1);
    auto scores = backend->progress().Scores(kTrainee);
    // This has to stop the test on a mismatch, since the loop below compares with scores[0]. Two
    // graded picks times two skills make the 4.
    ASSERT_EQ(scores.size(), 4u) << run.output;
    // A multiset keeps duplicates, so the check after the loop can tell that a pick was recorded
    // twice; the skills go into a plain set, where repeats fold together.
    std::multiset<std::string> picks;
    std::set<std::string> skills;
    int raw = 0;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 2000);
        // The numeric skill id is 0 in all four records; what tells the skills apart is the string
        // in SkillContentfulId, gathered below.
        EXPECT_EQ(score["SkillID"], 0);
        EXPECT_EQ(score["MaxPossibleRawScore"], 2);
        // The percentage belongs to the whole play and is repeated in each record. It is not the
        // record's own share, which would be 50 for a raw score of 1 out of 2.
        EXPECT_EQ(score["CompletedAsPercent"], 75);
        EXPECT_EQ(score["IsGamePassed"], true);
        EXPECT_EQ(score["TrainingSessionId"], 200);
        // Records of one play share a completion time. The time itself cannot be known in advance,
        // so the first record serves as the reference.
        EXPECT_EQ(score["GameCompletedTime"], scores[0]["GameCompletedTime"]) << "one play, one time";
        picks.insert(score["GameContentfulId"].get<std::string>());
        skills.insert(score["SkillContentfulId"].get<std::string>());
        raw += score["RawScore"].get<int>();
    }
    // Both picks appear exactly twice, once for each of their two skills; a pick missing or
    // recorded a third time would break the equality.
    EXPECT_EQ(picks, (std::multiset<std::string>{"GZC 2A", "GZC 2A", "UC 1B", "UC 1B"}));
    EXPECT_EQ(skills, (std::set<std::string>{"sk-f-sim3d-needs", "sk-f-sim3d-rapport"}));
    // The acceptable answer gives 1 for each of its two skills and the best one 2 for each: 1 + 1
    // + 2 + 2 = 6. Out of 4 records times 2 that is 6/8, the same 75 percent the records carry.
    EXPECT_EQ(raw, 6);
}

// The script opens the popup twice to cover both ways out of it: the first time the resume button
// returns to the play, the second time back leaves. Waiting for the scene Main before quitting
// proves that the role-play was really left.
TEST_F(RoleplayBinary, BackInTheSessionRoleplayOffersToLeaveAndLeavingPostsNothing)
{
    // Back opens the pause popup; back there leaves for the training screen.
    std::string script = Write("leave.txt", std::string{kToTheRoleplay} + "wait-until text \"继续\" 5\n"
                                                                          "back\n"
                                                                          "wait-until text \"继续游戏\" 5\n"
                                                                          "tap \"继续游戏\"\n"
                                                                          "back\n"
                                                                          "wait-until text \"退出游戏\" 5\n"
                                                                          "screen\n"
                                                                          "back\n"
                                                                          "wait-until scene Main 10\n"
                                                                          "quit\n");
    RunResult run = Play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    // This comes from the screen printed between the last two backs, while the popup was open.
    EXPECT_NE(run.output.find("button \"退出游戏\""), std::string::npos) << run.output;
    // The play was abandoned before any answer was picked, so the backend must hold no record for
    // this trainee, not even one with a zero score.
    EXPECT_TRUE(backend->progress().Scores(kTrainee).empty()) << run.output;
}

namespace {

// The pilot trainee's app against a local backend in this process.
class PilotRoleplayBinary : public LocalBackendBinary {
protected:
    // The id is written out here and again where the test below asks for the scores; the two must
    // stay equal, or that lookup would ask about another trainee.
    RunResult Play(const std::string& script) { return LocalBackendBinary::Play(script, "dev-trainee"); }
};

} // namespace

// Season Two's role-play: its two briefing cards, both conversations, the result screen, and back
// in "Main" the banner's percentage; the result event in the analytics file carries the score.
TEST_F(PilotRoleplayBinary, SeasonTwosRoleplayRunsFromItsBriefingToItsResultAndItsScoreIsReported)
{
    // Both briefing cards and the conversation steps use the same Continue label, so waiting for
    // the label alone could be satisfied by the step before. The script therefore waits for a
    // card's own text first, then for the button, and pauses briefly before the tap. The
    // percentage is awaited twice, on the result screen and again after the scene has changed to
    // Main.
    std::string script =
        Write("pilot-roleplay.txt", "wait-until all 60\n"
                                    "tap \"Training\"\n"
                                    "wait-until text \"Menu\" 10\n"
                                    "tap \"Menu\"\n"
                                    "wait-until text \"My programmes\" 10\n"
                                    "tap \"My programmes\"\n"
                                    "wait-until text \"Season Two\" 10\n"
                                    "tap \"Season Two\"\n"
                                    "wait-until text \"Episode 1\" 60\n"
                                    "wait 1.5\n"
                                    "tap \"Play\"\n"
                                    "wait-until scene RoleplayV3 10\n"
                                    "wait-until text \"A parent comes into the shop to buy a first "
                                    "bike for a child.\" 5\n"
                                    "wait-until text \"Continue\" 5\n"
                                    "screen\n"
                                    "wait 0.5\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"Find out what matters to the customer before "
                                    "you suggest a bike.\" 5\n"
                                    "wait-until text \"Continue\" 5\n"
                                    "wait 0.5\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"Continue\" 8\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"Good morning! I am looking for a bike for my "
                                    "daughter.\" 5\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"Greet the customer.\" 5\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"Hello, we have many bikes.\" 5\n"
                                    "tap \"Hello, we have many bikes.\"\n"
                                    "wait-until text \"I can see that.\" 5\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"Well done: you kept the customer talking.\" 5\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"Continue\" 5\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"A light frame that fits her now, and good "
                                    "brakes.\" 5\n"
                                    "tap \"A light frame that fits her now, and good brakes.\"\n"
                                    "wait-until text \"That sounds right. Let us try one.\" 5\n"
                                    "tap \"Continue\"\n"
                                    "wait-until text \"75%\" 5\n"
                                    "screen\n"
                                    "wait-until text \"Exit\" 15\n"
                                    "wait 1.5\n"
                                    "tap \"Exit\"\n"
                                    "wait-until scene Main 10\n"
                                    "wait-until text \"75%\" 10\n"
                                    "quit\n");
    RunResult run = Play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    // The entries with quotes must match a whole printed label, while the one without them matches
    // wherever its words occur.
    for (const char* shown : {"\"Answer 1\"", "\"Hello, we have many bikes.\"", "Best answer",
                              "\"A light frame that fits her now, and good brakes.\""})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
    // Two graded answers lead to four stored records here as well.
    ASSERT_EQ(backend->progress().Scores("dev-trainee").size(), 4u) << run.output;

    // The app has exited by now, so the events it wrote to its data folder can be read to the end.
    std::ifstream events(DataDir() + "/" + platform::AnalyticsSdk::kEventFileName);
    // Without this stop a missing file would look like an empty one and show up later as a count
    // of 0 results, hiding the cause.
    ASSERT_TRUE(events) << "no analytics file";
    int results = 0;
    for (std::string line; std::getline(events, line);) {
        // With exceptions turned off, a line that is not valid JSON comes back as a discarded
        // value instead of throwing out of the test.
        auto event = nlohmann::json::parse(line, nullptr, false);
        // The order matters: the discarded value is ruled out first, and the name is read only
        // once it is known to exist, because indexing a missing key would add it to the object.
        if (event.is_discarded() || !event.contains("name") ||
            event["name"] != "mini_game_result_screen_viewed")
            continue;
        ++results;
        // The score is compared as a number, so the text "75" would not pass.
        EXPECT_EQ(event["properties"]["score"], 75) << line;
    }
    // The count also guards the loop, whose score check would never run if no such event had been
    // written; a result reported twice fails here too.
    EXPECT_EQ(results, 1);
}
