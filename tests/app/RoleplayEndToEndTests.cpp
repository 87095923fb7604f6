// The session role-play played through the built `voxla` as a trainee would, against a local backend.
#include "tests/app/VoxlaBinaryTest.h"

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
class RoleplayBinary : public VoxlaBinary {
protected:
    RunResult Play(const std::string& script)
    {
        server.Start(0);
        devserver::LocalBackend::Options options;
        options.trainee = kTrainee;
        backend = devserver::LocalBackend::Install(server, options);
        std::string configFile = LocalBackendConfig(server, *backend);
        RunResult run =
            Run("--config '" + configFile + "' --data-dir '" + DataDir() + "' --script '" + script + "'");
        server.Stop();
        return run;
    }

    static constexpr const char* kTrainee = "dev-trainee-zh";
    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
};

} // namespace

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
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"Ms. Vendrae\""), std::string::npos) << "the customer's name" << run.output;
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
    for (const auto& request : server.Requests())
        if (request.method == "POST" &&
            request.path.find("UserScores/NewScoresBaseContentful") != std::string::npos)
            ++posts;
    EXPECT_EQ(posts, 1);
    auto scores = backend->progress().Scores(kTrainee);
    ASSERT_EQ(scores.size(), 4u) << run.output;
    std::multiset<std::string> picks;
    std::set<std::string> skills;
    int raw = 0;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 2000);
        EXPECT_EQ(score["SkillID"], 0);
        EXPECT_EQ(score["MaxPossibleRawScore"], 2);
        EXPECT_EQ(score["CompletedAsPercent"], 75);
        EXPECT_EQ(score["IsGamePassed"], true);
        EXPECT_EQ(score["TrainingSessionId"], 200);
        EXPECT_EQ(score["GameCompletedTime"], scores[0]["GameCompletedTime"]) << "one play, one time";
        picks.insert(score["GameContentfulId"].get<std::string>());
        skills.insert(score["SkillContentfulId"].get<std::string>());
        raw += score["RawScore"].get<int>();
    }
    EXPECT_EQ(picks, (std::multiset<std::string>{"GZC 2A", "GZC 2A", "UC 1B", "UC 1B"}));
    EXPECT_EQ(skills, (std::set<std::string>{"sk-f-sim3d-needs", "sk-f-sim3d-rapport"}));
    EXPECT_EQ(raw, 6);
}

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
    EXPECT_NE(run.output.find("button \"退出游戏\""), std::string::npos) << run.output;
    EXPECT_TRUE(backend->progress().Scores(kTrainee).empty()) << run.output;
}
