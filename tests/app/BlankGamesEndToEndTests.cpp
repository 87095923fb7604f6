// The fill-in-the-blank and select-all games played through the device console from their tiles
// (Foundations One, the foundation trainee's module with one game of every kind) to Main.
#include "tests/app/VoxlaBinaryTest.h"

namespace {

// From the programme list through the episode page (1-based) to the game's tile, tapped, waiting
// for what shows (and a second for the carousel and the episode's tiles to come to rest: a card
// takes no tap while it moves).
std::string ToGame(int page, const std::string& game)
{
    std::string script = "wait-until essential 60\n"
                         "wait 2\n"
                         "tap \"培训\"\n"
                         "wait-until text \"Foundations One\" 20\n"
                         "wait 1\n"
                         "tap \"Foundations One\"\n"
                         "wait-until all 60\n"
                         "wait-until text \"集 1\" 10\n"
                         "wait 1\n";
    // The page's dot turns the carousel there (a tap holds up better than a swipe on a busy machine).
    const std::string episode = "集 " + std::to_string(page);
    if (page > 1)
        script += "tap \"" + std::to_string(page) + "\"\nwait-until text \"" + episode + "\" 5\nwait 1\n";
    return script + "tap \"" + episode + "\"\nwait 1\nwait-until text \"" + game + "\" 5\ntap \"" + game +
           "\"\n";
}

// From the result screen, shown, back to Main.
const std::string kResultToMain = "wait-until text \"继续\" 10\n"
                                  "screen\n"
                                  "tap \"继续\"\n"
                                  "wait-until scene Main 10\n"
                                  "quit\n";

struct Play {
    RunResult run;
    std::vector<nlohmann::json> scores;
};

} // namespace

// The foundation trainee runs the script against a backend in this process, whose score records
// the test reads afterwards.
class BlankGamesBinary : public VoxlaBinary {
protected:
    Play RunAsFoundationTrainee(const std::string& name, const std::string& script)
    {
        devserver::DevServer server;
        server.Start(0);
        devserver::LocalBackend::Options options;
        options.trainee = "dev-trainee-zh";
        auto backend = devserver::LocalBackend::Install(server, options);
        std::string configFile = LocalBackendConfig(server, *backend);
        std::string file = Write(name, script);
        Play play;
        play.run = RunScript(configFile, file);
        server.Stop();
        play.scores = backend->progress().Scores("dev-trainee-zh");
        return play;
    }
    // What every play ends with: a clean exit and one completion time for all its records.
    static void ExpectOnePlay(const Play& play, size_t records)
    {
        ASSERT_EQ(play.run.status, 0) << play.run.output;
        EXPECT_EQ(play.run.output.find("Exception:"), std::string::npos) << play.run.output;
        ASSERT_EQ(play.scores.size(), records) << play.run.output;
        for (const auto& score : play.scores)
            EXPECT_EQ(score["GameCompletedTime"], play.scores[0]["GameCompletedTime"])
                << "one play, one time";
    }
};

TEST_F(BlankGamesBinary, TheSelectAllGamePlaysTwoQuestionsFromItsTileToMain)
{
    // Both right options of the first question; the wrong one of the second.
    Play play =
        RunAsFoundationTrainee("selectall.txt", ToGame(2, "Select all that apply") +
                                                    "wait-until scene SelectAll 20\n"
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
                                                    "tap \"提交\"\n" +
                                                    kResultToMain);
    ASSERT_NO_FATAL_FAILURE(ExpectOnePlay(play, 2));
    const std::string& output = play.run.output;
    EXPECT_NE(output.find("target \"How do you use it today?\" (selected)"), std::string::npos) << output;
    EXPECT_NE(output.find("\"67%\""), std::string::npos) << output;
    EXPECT_NE(output.find("\"你未选择的\""), std::string::npos)
        << "the result's heading of the left-out answers";
    const auto& scores = play.scores;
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
    }
}

TEST_F(BlankGamesBinary, TheFillInTheBlankGamePlaysTwoSentencesFromItsTileToMain)
{
    // The first sentence after its context, right; in the second the two placed chips trade blanks,
    // which leaves one of two blanks right.
    Play play = RunAsFoundationTrainee(
        "fillblank.txt", ToGame(3, "Fill in the blank") +
                             "wait-until scene FillInTheBlank 20\n"
                             "wait-until text \"开始\" 5\n"
                             "wait 1\n"
                             "tap \"开始\"\n"
                             "wait-until text \"Names matter\" 5\n"
                             "tap \"开始\"\n"
                             "drag \"remember\" \"Blank_0\"\n"
                             "wait 0.1\n"
                             "screen\n"
                             "tap \"提交\"\n"
                             "wait-until text \"Ask :f: questions before you :f: a product.\" 5\n"
                             "drag \"closed\" \"Blank_0\"\n"
                             "drag \"open\" \"Blank_1\"\n"
                             "drag \"open\" \"Blank_0\"\n"
                             "wait 0.1\n"
                             "screen\n"
                             "tap \"提交\"\n" +
                             kResultToMain);
    ASSERT_NO_FATAL_FAILURE(ExpectOnePlay(play, 2));
    const std::string& output = play.run.output;
    EXPECT_NE(output.find("drop Blank_0\n        [4] target \"remember\" (placed)"), std::string::npos)
        << output;
    EXPECT_NE(output.find("\"50%\""), std::string::npos) << output;
    EXPECT_NE(output.find("\"Ask open questions before you closed a product.\""), std::string::npos)
        << "the trainee's sentence on the result line\n"
        << output;
    const auto& scores = play.scores;
    EXPECT_EQ(scores[0]["GameID"], 2010);
    EXPECT_EQ(scores[0]["GameContentfulId"], "f-fib-q1");
    EXPECT_EQ(scores[0]["RawScore"], 1);
    EXPECT_EQ(scores[1]["GameContentfulId"], "f-fib-q2");
    EXPECT_EQ(scores[1]["RawScore"], 0);
    for (const auto& score : scores) {
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        EXPECT_EQ(score["CompletedAsPercent"], 50);
        EXPECT_EQ(score["TrainingSessionId"], 202);
    }
}
