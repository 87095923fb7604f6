// The fill-in-the-blank and select-all games played through the device console from their tiles
// (Foundations One, the foundation trainee's module with one game of every kind) to Main.
#include "tests/app/VoxlaBinaryTest.h"

namespace {

// From the programme list to the tiles of the given episode page (1-based).
std::string ToEpisode(int page)
{
    std::string script = "wait-until essential 60\n"
                         "wait 2\n"
                         "tap \"培训\"\n"
                         "wait-until text \"Foundations One\" 20\n"
                         "wait 1\n"
                         "tap \"Foundations One\"\n"
                         "wait-until all 60\n"
                         "wait 1\n";
    for (int i = 1; i < page; ++i)
        script += "swipe left\nwait 1\n";
    return script + "tap \"集 " + std::to_string(page) + "\"\nwait 1\n";
}

} // namespace

TEST_F(VoxlaBinary, TheSelectAllGamePlaysTwoQuestionsFromItsTileToMain)
{
    devserver::DevServer server;
    server.Start(0);
    devserver::LocalBackend::Options options;
    options.trainee = "dev-trainee-zh";
    auto backend = devserver::LocalBackend::Install(server, options);
    std::string configFile = LocalBackendConfig(server, *backend);
    // Both right options of the first question; the wrong one of the second.
    std::string script =
        Write("selectall.txt", ToEpisode(2) + "tap \"Select all that apply\"\n"
                                              "wait-until scene SelectAll 10\n"
                                              "wait-until text \"开始\" 5\n"
                                              "wait 1\n"
                                              "tap \"开始\"\n"
                                              "wait-until text \"Which are open questions?\" 5\n"
                                              "tap \"开始\"\n"
                                              "tap \"What matters most to you?\"\n"
                                              "tap \"How do you use it today?\"\n"
                                              "screen\n"
                                              "tap \"提交\"\n"
                                              "wait-until text \"Which greeting invites a reply?\" 5\n"
                                              "tap \"开始\"\n"
                                              "tap \"Next, please.\"\n"
                                              "tap \"提交\"\n"
                                              "wait-until text \"继续\" 10\n"
                                              "screen\n"
                                              "tap \"继续\"\n"
                                              "wait-until scene Main 10\n"
                                              "quit\n");
    RunResult run =
        Run("--config '" + configFile + "' --data-dir '" + DataDir() + "' --script '" + script + "'");
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("target \"How do you use it today?\" (selected)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\"67%\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"你未选择的\""), std::string::npos)
        << "the result's heading of the left-out answers";
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    auto scores = backend->progress().Scores("dev-trainee-zh");
    ASSERT_EQ(scores.size(), 2u) << run.output;
    EXPECT_EQ(scores[0]["GameID"], 2004);
    EXPECT_EQ(scores[0]["GameContentfulId"], "f-all-q1");
    EXPECT_EQ(scores[0]["RawScore"], 4);
    EXPECT_EQ(scores[0]["MaxPossibleRawScore"], 4);
    EXPECT_EQ(scores[1]["GameContentfulId"], "f-all-q2");
    EXPECT_EQ(scores[1]["RawScore"], 0);
    EXPECT_EQ(scores[1]["MaxPossibleRawScore"], 2);
    for (const auto& score : scores) {
        EXPECT_EQ(score["CompletedAsPercent"], 67);
        EXPECT_EQ(score["TrainingSessionId"], 201);
        EXPECT_EQ(score["GameCompletedTime"], scores[0]["GameCompletedTime"]) << "one play, one time";
    }
}
