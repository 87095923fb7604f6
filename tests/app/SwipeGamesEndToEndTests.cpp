// The swipe-sorting, matching, photo and four-tile games played through the console as a trainee
// would, from their tiles to their result screens and back to Main. A pilot trainee only ever
// opens the first module, so the scripts play the foundation trainee's module of every kind
// ("Foundations One"), reached through the programme list; its texts are Chinese.
#include "VoxlaBinaryTest.h"

#include <vector>

namespace {

// From the first start to the episode's game tiles; each step waits for what it taps, as the
// carousel builds and turns at the machine's pace.
std::string ToEpisode(int episode, const std::string& tile)
{
    // Every tap is preceded by a wait for the text it needs or for a pause, because a tap on
    // something not yet built would miss. The script ends on the tile's tap, so each test goes on
    // by waiting for its own game scene.
    std::string script = "wait-until essential 60\n"
                         "wait 2\n"
                         "tap \"培训\"\n"
                         "wait-until text \"Foundations One\" 20\n"
                         "wait 1\n"
                         "tap \"Foundations One\"\n"
                         "wait-until all 60\n"
                         "wait-until text \"集 1\" 20\n";
    // The carousel starts on page 1, so episode 1 needs no swipe and episode 2 needs one. Waiting
    // for each page's label before the next swipe keeps a slow turn from swallowing a swipe.
    for (int page = 2; page <= episode; ++page)
        script += "swipe left\nwait-until text \"集 " + std::to_string(page) + "\" 10\n";
    // The half seconds let the carousel and then the episode's tiles come to rest, since a label
    // can be present while its card still moves.
    return script + "wait 0.5\ntap \"集 " + std::to_string(episode) + "\"\nwait-until text \"" + tile +
           "\" 10\nwait 0.5\ntap \"" + tile + "\"\n";
}

// The result screen's Continue, then Main.
const char* kBackToMain = "wait-until text \"继续\" 10\n"
                          "screen\n"
                          "tap \"继续\"\n"
                          "wait-until scene Main 10\n"
                          "quit\n";

// Fixture whose Play returns the records the backend stored and leaves the app's exit status and
// output in run. Shows and the checks on run are therefore meaningful only after Play.
class SwipeGamesScript : public VoxlaBinary {
protected:
    // Runs the script against a local backend of the foundation trainee; the posted records.
    std::vector<nlohmann::json> Play(const std::string& name, const std::string& script)
    {
        // Server and backend live for one call, so the records returned come from this play alone.
        // The backend is installed before the configuration is written, because the configuration
        // is made from both. The server is stopped before the records are read, while the backend
        // object still exists.
        devserver::DevServer server;
        server.Start(0);
        devserver::LocalBackend::Options options;
        options.trainee = "dev-trainee-zh";
        auto backend = devserver::LocalBackend::Install(server, options);
        std::string configFile = LocalBackendConfig(server, *backend);
        run = RunScript(configFile, Write(name, script));
        server.Stop();
        // The id has to be the one set in the options above; another trainee's id would not select
        // this play's records.
        return backend->progress().Scores("dev-trainee-zh");
    }
    // Searches the whole output, not just the last screen, so a text counts if it was printed at
    // any point of the run. The match is exact, including case and any quotes given.
    bool Shows(const std::string& text) const { return run.output.find(text) != std::string::npos; }

    RunResult run;
};

} // namespace

// The dealt order is random, so the test fixes only what holds for any order: 3 of 6 cards right
// in the first question and 2 of 4 in the second, which makes 5 of 10, or 50%.
TEST_F(SwipeGamesScript, TheSwipeGameSortsTwoStacksFromItsTileToItsResultWithOneRecordPerSwipe)
{
    // Every card of the first question to the left, of the second to the right: half of them are
    // right whatever order the stacks were dealt in.
    std::string script = ToEpisode(2, "Swipe to sort") +
                         "wait-until scene SortingSwipe 10\n"
                         "wait-until text \"开始\" 5\n"
                         "wait 1\n"
                         "tap \"开始\"\n"
                         "wait-until text \"Swipe each card to the side it belongs to.\" 5\n"
                         "tap \"开始\"\n"
                         "wait 0.3\n"
                         "screen\n";
    // The screen is printed straight after the swipe, before the half second that lets the next
    // card come up, to catch the arrow while it is lit.
    for (int card = 0; card < 6; ++card)
        script += "swipe left\nscreen\nwait 0.5\n";
    // Each question ends on a feedback screen that has to be left by its button, and the second
    // question has its own instructions and start button before its cards can be swiped.
    script += "wait-until text \"下一轮\" 5\n"
              "tap \"下一轮\"\n"
              "wait-until text \"Sort the questions you could ask a customer.\" 5\n"
              "tap \"开始\"\n"
              "wait 0.3\n";
    // Here the screen comes before the swipe and so shows the card about to be sorted.
    for (int card = 0; card < 4; ++card)
        script += "screen\nswipe right\nwait 0.5\n";
    script += "wait-until text \"下一轮\" 5\n"
              "tap \"下一轮\"\n";
    auto scores = Play("swipe.txt", script + kBackToMain);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Shows("\"Feature\"") && Shows("\"Benefit\"")) << "both categories";
    // Either mark is accepted, because the shuffle decides whether a card swiped left was right.
    EXPECT_TRUE(Shows("\"← ✓\"") || Shows("\"← ✗\"")) << "the arrow of the swiped side lights";
    EXPECT_TRUE(Shows("\"50%\"")) << run.output;
    EXPECT_TRUE(Shows("\"TEN-HOUR BATTERY\"")) << "the result keeps its rows past the round feedback";
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    // Six swipes and four swipes give one record each. The count must hold before front() and
    // back() are used below.
    ASSERT_EQ(scores.size(), 10u) << run.output;
    int raw = 0;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 2006);
        EXPECT_EQ(score["CompletedAsPercent"], 50);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        raw += score["RawScore"].get<int>();
    }
    // Only the sum is fixed: which of the records score 1 depends on the deal.
    EXPECT_EQ(raw, 5);
    // The records come back in the order of play, so the first belongs to the first question and
    // the last to the second.
    EXPECT_EQ(scores.front()["GameContentfulId"], "f-swp-q1");
    EXPECT_EQ(scores.back()["GameContentfulId"], "f-swp-q2");
}

TEST_F(SwipeGamesScript, TheMatchingGameLinksTwoRoundsByTapsAndADragFromItsTileToItsResult)
{
    // The first round makes two right links, one by taps and one by a drag, then two wrong ones by
    // swapping the features of "Ready in seconds" and "Safe for children". The pauses of 0.6
    // seconds let one link settle before the next begins. The wait for "Fits on any desk" shows
    // that the second round has replaced the first.
    std::string script = ToEpisode(2, "Match the pairs") +
                         "wait-until scene Matching 10\n"
                         "wait-until text \"开始\" 5\n"
                         "wait 1\n"
                         "tap \"开始\"\n"
                         "wait-until text \"Works all day\" 5\n"
                         "tap \"Works all day\"\n"
                         "tap \"Ten-hour battery\"\n"
                         "screen\n"
                         "wait 0.6\n"
                         "drag \"Easy to carry\" \"Weighs under one kilo\"\n"
                         "wait 0.6\n"
                         // Across a feature and off it, released away from any.
                         "drag \"Ready in seconds\" \"Child lock\" left\n"
                         "wait 0.6\n"
                         "screen\n"
                         "tap \"Ready in seconds\"\n"
                         "tap \"Child lock\"\n"
                         "wait 0.6\n"
                         "tap \"Safe for children\"\n"
                         "tap \"Quick-start mode\"\n"
                         "wait-until text \"Fits on any desk\" 5\n"
                         "wait 0.3\n";
    // The second round is linked entirely right, so the two swapped features of the first round
    // are the only points lost.
    for (const auto& [benefit, feature] :
         std::vector<std::pair<std::string, std::string>>{{"Fits on any desk", "Compact stand"},
                                                          {"Easy to read in sunlight", "Bright screen"},
                                                          {"No cables on the floor", "Wireless charging"},
                                                          {"Lasts for years", "Aluminium case"}})
        script += "tap \"" + benefit + "\"\ntap \"" + feature + "\"\nwait 0.6\n";
    // The ending goes on last: it prints the result screen before tapping Continue, and the checks
    // on the result read that print.
    auto scores = Play("matching.txt", script + kBackToMain);
    ASSERT_EQ(run.status, 0) << run.output;
    // The screen was printed right after the second tap, so the link has to be drawn as a line
    // between exactly these two texts.
    EXPECT_TRUE(Shows("line \"Works all day\" - \"Ten-hour battery\"")) << run.output;
    EXPECT_TRUE(Shows("\"75%\"")) << run.output;
    EXPECT_TRUE(Shows("Quick-start mode because quick start skips the long wait"))
        << "a wrong link's line gives the right feature and why\n"
        << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    // Four links in each of two rounds, with one record per link, wrong ones included.
    ASSERT_EQ(scores.size(), 8u) << run.output;
    int raw = 0;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 2007);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        raw += score["RawScore"].get<int>();
    }
    // 2 of 4 in the first round and 4 of 4 in the second: 6 of 8, which is the 75% on the result
    // screen.
    EXPECT_EQ(raw, 6);
    EXPECT_EQ(scores.front()["GameContentfulId"], "f-mat-q1");
}

TEST_F(SwipeGamesScript, ThePhotoGamePlaysFromItsTileToItsResult)
{
    // Answers one question right and one wrong, so that both outcomes show in the records and the
    // percentage is neither 0 nor 100.
    std::string script = ToEpisode(1, "Pick the picture") +
                         "wait-until scene MultipleChoiceImage 10\n"
                         "wait-until text \"开始\" 5\n"
                         "wait 1\n"
                         "tap \"开始\"\n"
                         "wait-until text \"Which shelf is tidy?\" 5\n"
                         "screen\n"
                         "tap \"Shelf A\"\n"
                         "wait-until text \"Which window draws people in?\" 5\n"
                         "tap \"The dusty window\"\n";
    auto scores = Play("photo.txt", script + kBackToMain);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Shows("\"50%\"")) << run.output;
    // Ends the test on any other count, since the lines below index both records.
    ASSERT_EQ(scores.size(), 2u) << run.output;
    EXPECT_EQ(scores[0]["GameID"], 2002);
    EXPECT_EQ(scores[0]["RawScore"], 1);
    // The records follow the order of the answers: "Shelf A" scored 1 and "The dusty window" 0.
    // The percentage belongs to the whole play, so it is 50 even on the record that scored
    // nothing.
    EXPECT_EQ(scores[1]["RawScore"], 0);
    EXPECT_EQ(scores[1]["CompletedAsPercent"], 50);
}

TEST_F(SwipeGamesScript, TheFourTileGamePlaysFromItsTileToItsResult)
{
    // Three questions, each with a short pause after its text appears so that its tiles can take
    // the tap. One answer is wrong on purpose.
    std::string script = ToEpisode(1, "Quick choice") + "wait-until scene MultipleChoiceB 10\n"
                                                        "wait-until text \"开始\" 5\n"
                                                        "wait 1\n"
                                                        "tap \"开始\"\n"
                                                        "wait-until text \"Best time to follow up?\" 5\n"
                                                        "wait 0.3\n"
                                                        "screen\n"
                                                        "tap \"Within two days\"\n"
                                                        "wait-until text \"What shows you listened?\" 5\n"
                                                        "wait 0.3\n"
                                                        "tap \"Changing the subject\"\n"
                                                        "wait-until text \"How do you end a call?\" 5\n"
                                                        "wait 0.3\n"
                                                        "tap \"Agree the next step\"\n";
    auto scores = Play("fourtile.txt", script + kBackToMain);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Shows("\"QUESTION 1\"")) << run.output;
    // Two of three is 66.67%, so this also fixes the rounding: cutting off the fraction would show
    // 66%. The records have to carry the same rounded number.
    EXPECT_TRUE(Shows("\"67%\"")) << run.output;
    ASSERT_EQ(scores.size(), 3u) << run.output;
    int raw = 0;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 2003);
        EXPECT_EQ(score["CompletedAsPercent"], 67);
        raw += score["RawScore"].get<int>();
    }
    // The sum shows that two answers scored, without saying which record holds the miss.
    EXPECT_EQ(raw, 2);
}
