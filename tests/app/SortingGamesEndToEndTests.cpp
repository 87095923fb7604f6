// The sorting and ranking games of the foundation trainee's first module, played through the
// console from their tiles to "Main", with the plays' records on the backend. The trainee reads
// Chinese: 培训 Training, 集 Episode, 开始 Go, 提交 Submit, 继续 Continue.
#include "tests/app/VoxlaBinaryTest.h"

namespace {

// From the start to the tile's game scene, with its objective screen passed; each tap waits for
// what it taps, as the carousel builds at the machine's pace.
std::string ToGame(const std::string& episode, const std::string& tile, const std::string& scene)
{
    // The page's dot turns the carousel there (a tap holds up better than a swipe on a busy machine).
    // A card takes no tap while the carousel moves: a second to come to rest.
    const std::string pages = "wait-until text \"集 1\" 10\nwait 1\ntap \"" + episode +
                              "\"\nwait-until text \"集 " + episode + "\" 5\nwait 1\n";
    return "wait-until essential 60\n"
           "wait 2\n"
           "tap \"培训\"\n"
           "wait-until text \"Foundations One\" 20\n"
           "wait 1\n"
           "tap \"Foundations One\"\n"
           "wait-until all 60\n"
           "wait 1\n" +
           pages + "wait-until text \"集 " + episode + "\" 10\n" + "tap \"集 " + episode + "\"\n" +
           "wait-until text \"" + tile + "\" 10\n" + "wait 0.5\n" + "tap \"" + tile + "\"\n" +
           "wait-until scene " + scene + " 10\n" + "wait-until text \"开始\" 5\n" + "wait 1\n" +
           "tap \"开始\"\n";
}

// The end of a play: the result screen's Continue, back on "Main".
const char* kToMain = "wait-until text \"继续\" 10\n"
                      "screen\n"
                      "tap \"继续\"\n"
                      "wait-until scene Main 10\n"
                      "quit\n";

class SortingGames : public VoxlaBinary {
protected:
    // Plays the script as the foundation trainee against a backend in this process; the records
    // the play posted.
    std::vector<nlohmann::json> Play(const std::string& name, const std::string& script, RunResult& run)
    {
        devserver::DevServer server;
        server.Start(0);
        devserver::LocalBackend::Options options;
        options.trainee = "dev-trainee-zh";
        auto backend = devserver::LocalBackend::Install(server, options);
        std::string configFile = LocalBackendConfig(server, *backend);
        std::string path = Write(name, script);
        run = RunScript(configFile, path);
        server.Stop();
        return backend->progress().Scores(backend->TraineeId());
    }
};

} // namespace

TEST_F(SortingGames, RankingAIsPlayedByDraggingItemsOntoTheirPlacesAndSubmitting)
{
    // The items are numbered 4 to 7 from the top, whatever texts the shuffle dealt them; each drag
    // puts the text that belongs at a place onto that place.
    RunResult run;
    auto scores = Play("ranking-a.txt",
                       ToGame("3", "Rank the steps", "RankingA") +
                           "wait-until text \"Order the sales steps\" 5\n"
                           "screen\n"
                           "drag \"Prepare\" 4\n"
                           "drag \"Ask\" 5\n"
                           "drag \"Close\" 6\n"
                           "screen\n"
                           "tap \"提交\"\n"
                           "wait-until text \"Order the phone call\" 5\n"
                           "drag \"Listen\" 4\n"
                           "drag \"Greet\" 5\n"
                           "drag \"Answer\" 6\n"
                           "tap \"提交\"\n" +
                           kToMain,
                       run);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[4] target \"Prepare\""), std::string::npos) << "the first place's number\n"
                                                                            << run.output;
    EXPECT_NE(run.output.find("[7] target \"Follow up\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"75%\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"ORDER THE PHONE CALL\""), std::string::npos) << "one block per question";
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    ASSERT_EQ(scores.size(), 2u) << run.output;
    std::vector<int> raw;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 2008);
        EXPECT_EQ(score["MaxPossibleRawScore"], 4);
        EXPECT_EQ(score["CompletedAsPercent"], 75);
        EXPECT_EQ(score["GameCompletedTime"], scores[0]["GameCompletedTime"]);
        raw.push_back(score["RawScore"]);
    }
    EXPECT_EQ(raw, (std::vector<int>{4, 2}));
    EXPECT_EQ(scores[1]["GameContentfulId"], "f-rka-q2");
}

TEST_F(SortingGames, RankingBIsPlayedByDraggingItemsIntoTheNumberedBoxes)
{
    // The first question all in place; the second with the first two swapped, through a drop onto
    // a filled box that sends its item back to the slot the new one came from.
    RunResult run;
    auto scores = Play("ranking-b.txt",
                       ToGame("3", "Rank the answers", "RankingB") +
                           "wait-until text \"Best reply first\" 5\n"
                           "screen\n"
                           "drag \"Let me check and call you back\" \"Box 1\"\n"
                           "drag \"I think so\" \"Box 2\"\n"
                           "drag \"Maybe\" \"Box 3\"\n"
                           "drag \"No idea\" \"Box 4\"\n"
                           "wait-until text \"Order the visit\" 5\n"
                           "drag \"Ask\" \"Box 1\"\n"
                           "drag \"Welcome\" \"Box 2\"\n"
                           "drag \"Close\" \"Box 3\"\n"
                           "drag \"Show\" \"Box 3\"\n"
                           "screen\n"
                           "drag \"Close\" \"Box 4\"\n"
                           "wait 0.2\n"
                           "screen\n" +
                           kToMain,
                       run);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("drop Box 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("target \"Show\" (right)"), std::string::npos) << "the judged look\n"
                                                                             << run.output;
    EXPECT_NE(run.output.find("\"50%\""), std::string::npos) << "4 of 8 recorded\n" << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    ASSERT_EQ(scores.size(), 2u) << run.output;
    std::vector<int> raw;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 2009);
        EXPECT_EQ(score["MaxPossibleRawScore"], 4);
        EXPECT_EQ(score["CompletedAsPercent"], 50);
        raw.push_back(score["RawScore"]);
    }
    EXPECT_EQ(raw, (std::vector<int>{4, 0}));
    EXPECT_EQ(scores[0]["GameContentfulId"], "f-rkb-q1");
}

TEST_F(SortingGames, BubbleSortingIsPlayedByDraggingBubblesOntoTheirBuckets)
{
    // The first question's three texts all float in at once and go onto their buckets by name. The
    // second's six come three at a time in a random order, so the script drops whichever bubble
    // is first (number 2, after Exit) onto "Sales": exactly that bucket's two texts score.
    std::string blind;
    for (int drop = 0; drop < 6; ++drop)
        blind += "wait 1.1\nscreen\ndrag 2 \"Sales\"\n";
    RunResult run;
    auto scores = Play("bubbles.txt",
                       ToGame("2", "Sort the bubbles", "SortingBubles") +
                           "wait-until text \"Tidy the files\" 5\n"
                           "wait 1.1\n"
                           "screen\n"
                           "drag \"Call back the angry customer\" \"Now\"\n"
                           "drag \"Send the quote\" \"Today\"\n"
                           "drag \"Tidy the files\" \"Later\"\n"
                           "wait-until text \"Sales\" 5\n" +
                           blind + kToMain,
                       run);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("drop Now"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"56%\""), std::string::npos) << "5 of 9\n" << run.output;
    EXPECT_NE(run.output.find("\"SALES\""), std::string::npos) << "the result's blocks by bucket\n"
                                                               << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    ASSERT_EQ(scores.size(), 9u) << "one record per drop\n" << run.output;
    int raw = 0;
    for (size_t i = 0; i < scores.size(); ++i) {
        EXPECT_EQ(scores[i]["GameID"], 2005);
        EXPECT_EQ(scores[i]["MaxPossibleRawScore"], 1);
        EXPECT_EQ(scores[i]["CompletedAsPercent"], 56);
        EXPECT_EQ(scores[i]["GameContentfulId"], i < 3 ? "f-bub-q1" : "f-bub-q2");
        raw += scores[i]["RawScore"].get<int>();
    }
    EXPECT_EQ(raw, 5);
}
