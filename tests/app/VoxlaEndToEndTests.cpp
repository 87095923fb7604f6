// The built `voxla` binary run as a person would, with a script and a fresh data folder.
#include "TextGameScript.h"
#include "VoxlaBinaryTest.h"
#include "app/DataFolderLock.h"

// Both runs play the same script on the same data folder, each with a backend embedded in the app.
// The second start works from what the first left in the folder, so comparing the token file
// before and after tells a renewal from a new sign-in.
TEST_F(VoxlaBinary, SignsInAgainstTheEmbeddedBackendThenSilentlyOnTheSecondStart)
{
    // The script opens with a `#` line, which the app has to skip as a comment for the run to end
    // with 0.
    std::string script =
        Write("main.txt", "# sign in, show, leave\nwait-until scene Main 30\nscreen\nquit\n");
    // No --config is given, so the app brings up its embedded backend and prints the address
    // checked below.
    RunResult first = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Local backend at http://127.0.0.1:"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("scene Main"), std::string::npos) << first.output;
    auto tokens = Tokens();
    // `Tokens` parses without exceptions and gives a discarded value for a missing or broken file.
    // That value is no object, so the test stops here before the token is looked up.
    ASSERT_TRUE(tokens.is_object() && tokens.contains("RefreshToken")) << "no token file after the sign-in";
    const std::string refresh = tokens["RefreshToken"];
    EXPECT_TRUE(fs::exists(DataDir() + ".prefs.json")) << "the preference file lives beside the data folder";

    // A new backend process, the same stored refresh token: renewal, no new sign-in.
    RunResult second = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("scene Main"), std::string::npos);
    auto renewed = Tokens();
    // The two comparisons belong together: the kept refresh token rules out a second sign-in, and
    // the changed access token rules out that the old one was merely used again.
    EXPECT_EQ(renewed["RefreshToken"], refresh) << "a fresh sign-in would have issued another refresh token";
    EXPECT_NE(renewed["AccessToken"], tokens["AccessToken"]);

    // The refresh token is the same in both runs, so the value from the first file serves for both
    // outputs.
    for (const auto& output : {first.output, second.output}) {
        EXPECT_EQ(output.find(refresh), std::string::npos) << "a token in the output";
        EXPECT_EQ(output.find("voxla-dev-secret"), std::string::npos) << "the client secret in the output";
    }
}

TEST_F(VoxlaBinary, LoadsAllTheTraineesDataThenShowsTheMainScene)
{
    // The number is a time-out in seconds and not a pause: the script goes on as soon as all the
    // data is there, and the run fails if it is still missing after 120 s.
    std::string script = Write("all.txt", "wait-until all 120\nscreen\nquit\n");
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scene Main"), std::string::npos) << run.output;
    // The sign-in and the first load say that they run and when they are done, in that order.
    size_t from = 0;
    // Each search starts where the step before it was found, so a step printed only too early is
    // not found and the assertion ends the test. With "sign-in done" at 40, say, "essential data
    // load ..." counts only from 40 on.
    for (const char* step :
         {"sign-in ...\n", "sign-in done\n", "essential data load ...\n", "essential data load done\n"}) {
        from = run.output.find(step, from);
        ASSERT_NE(from, std::string::npos) << step << run.output;
    }
    // The module archive comes down on the first start; its progress is a bar, not a flood.
    auto first = run.output.find("module download [");
    ASSERT_NE(first, std::string::npos) << run.output;
    size_t lines = 0;
    // Going on from `at + 1` leaves the current match behind; from `at` the loop would find the
    // same line for ever.
    for (auto at = first; at != std::string::npos; at = run.output.find("module download [", at + 1))
        ++lines;
    // 20 cells and one line more make 21 lines a download, so up to 42 lines pass for the two
    // downloads allowed here.
    EXPECT_LE(lines, 2u * (20 + 1)) << "one line per bar cell at most, per download";
    EXPECT_TRUE(fs::exists(DataDir() + "/combinedModules/coreGame.zarvo")) << "the loaded data is cached";
}

TEST_F(VoxlaBinary, RunsAsTheFoundationTraineeOfTheEmbeddedBackend)
{
    // Outside a pilot company the start-up load stops after the essential data until a module is
    // picked, so `all` waits in vain and says why.
    std::string script = Write("foundation.txt", "wait-until essential 60\nscreen\nwait-until all 1\n");
    RunResult run = Run("--trainee dev-trainee-zh --data-dir '" + DataDir() + "' --script '" + script + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("scene Main"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the rest loads once a module is chosen"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("foundation.txt:3"), std::string::npos) << run.output;
    // The file is searched as plain text, so the check depends on the language code being stored
    // and not on the key it is stored under.
    std::ifstream prefs(DataDir() + ".prefs.json");
    std::stringstream text;
    text << prefs.rdbuf();
    EXPECT_NE(text.str().find("zh-CN"), std::string::npos) << "the Chinese-region trainee's language";

    run = Run("--trainee nobody --data-dir '" + DataDir() + "' --script '" + script + "'");
    EXPECT_EQ(run.status, 1);
    // Both runs end with 1, so the message is what tells this refusal from the time-out of the run
    // before.
    EXPECT_NE(run.output.find("no trainee \"nobody\""), std::string::npos) << run.output;
}

// The first start picks a module, which lets the rest of the data load, and swipes its carousel to
// the second page. The second start uses the same data folder and touches nothing, so whatever
// module it shows comes from what the first one stored.
TEST_F(VoxlaBinary, TheFoundationTraineeOpensAProgrammesModuleAndPagesThroughItsEpisodes)
{
    // The loading screen reopens the remembered panel just after the essential data; tap after it.
    std::string script = Write("episodes.txt", "wait-until essential 60\n"
                                               "wait 2\n"
                                               "tap \"培训\"\n"
                                               "wait-until text \"Foundations One\" 20\n"
                                               "wait 1\n"
                                               "screen\n"
                                               "tap \"Foundations One\"\n"
                                               "wait-until all 60\n"
                                               // The carousel built and at rest before the swipe.
                                               "wait-until text \"集 1\" 10\n"
                                               "wait 1\n"
                                               "screen\n"
                                               "swipe left\n"
                                               "wait-until text \"集 2\" 10\n"
                                               "wait 1\n"
                                               "screen\n");
    RunResult first =
        Run("--trainee dev-trainee-zh --data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("ProgramList"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("SessionProgress ["), std::string::npos) << "the programme list's bars";
    EXPECT_NE(first.output.find("SeasonHeader"), std::string::npos) << first.output;
    // "(x)" marks the current page. The first dump of the carousel has it at 1 and the dump after
    // the swipe at 2, so the two checks together show that the page turned.
    EXPECT_NE(first.output.find("(x) \"1\""), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("(x) \"2\""), std::string::npos) << "the swipe turns to the second page";

    // The cached content names its media by the backend's address, so the next start listens on
    // the same port; it reopens the remembered module and page.
    std::string again = Write("again.txt", "wait-until essential 60\nwait 2\nscreen\n");
    RunResult second =
        Run("--trainee dev-trainee-zh --data-dir '" + DataDir() + "' --script '" + again + "'");
    ASSERT_EQ(second.status, 0) << second.output;
    // The first line of output stands for the backend's address. Equal first lines mean an equal
    // port, without which the addresses in the cached content would lead nowhere.
    auto address = [](const std::string& output) { return output.substr(0, output.find('\n')); };
    EXPECT_EQ(address(first.output), address(second.output));
    // The second script taps nothing, so the module can be on the screen only because the start
    // opened it.
    EXPECT_NE(second.output.find("\"Foundations One\""), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Error:"), std::string::npos) << second.output;
}

TEST_F(VoxlaBinary, AConfiguredLocalBackendServesTheWholeLoadOverPlainHttp)
{
    // voxla-devserver's world in this process, named by a configuration file as config/local.json does.
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    std::string script = Write("all.txt", "wait-until all 60\nquit\n");
    // The app is another process than the server, which therefore has to keep running until the
    // app has exited.
    RunResult run = RunScript(configFile, script);
    server.Stop();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("https://127.0.0.1"), std::string::npos)
        << "scheme-less media of a plain-http backend are fetched over http\n"
        << run.output;
}

// One play is checked in three places: the result screen shows "67%", the backend holds a record
// for each question, and the tile shows "67" without the sign. Two of the three questions are
// answered right, and 2 / 3 is 66.7 percent, rounded to 67.
TEST_F(VoxlaBinary, TheTextGamePlaysFromItsTileToItsResultAndTheTileShowsThePlaysPercentage)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    // `kTextGameToResult` brings the play to its result. The first dump has to come before
    // "Continue", which leaves that screen for Main; the second one then holds the tile.
    std::string script = Write("game.txt", std::string(kTextGameToResult) + "screen\n"
                                                                            "tap \"Continue\"\n"
                                                                            "wait-until scene Main 10\n"
                                                                            "wait-until text \"67\" 10\n"
                                                                            "screen\n"
                                                                            "log 1000\n"
                                                                            "quit\n");
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"67%\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"Good job!\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    // The records are kept by the backend object and can still be read after the server has
    // stopped.
    auto scores = backend->progress().Scores("dev-trainee");
    // The three records must be there before `scores[0]` is read; its time is then the measure for
    // the others.
    ASSERT_EQ(scores.size(), 3u) << run.output;
    const auto time = scores[0]["GameCompletedTime"];
    int raw = 0;
    std::vector<std::string> questions;
    // The percentage belongs to the whole play and is repeated on each record, while the raw score
    // is the question's own, at most 1. Adding the raw scores up gives the number of right
    // answers.
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 1001);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        EXPECT_EQ(score["GameCompletedTime"], time) << "one play, one time";
        EXPECT_EQ(score["CompletedAsPercent"], 67);
        EXPECT_EQ(score["TrainingSessionId"], 100);
        raw += score["RawScore"].get<int>();
        questions.push_back(score["GameContentfulId"]);
    }
    EXPECT_EQ(raw, 2);
    // Comparing whole lists checks the order as well: the records arrive in the order of the
    // questions.
    EXPECT_EQ(questions, (std::vector<std::string>{"gchoice-q1", "gchoice-q2", "gchoice-q3"}));
    // The Main screen's tile after the play.
    auto main = run.output.rfind("scene Main");
    ASSERT_NE(main, std::string::npos);
    auto tile = run.output.find("button \"Game g-choice\"", main);
    ASSERT_NE(tile, std::string::npos) << run.output.substr(main);
    // Looking for the line break first skips the tile's own quotes, and the next quote opens the
    // first text below the tile. "67" must begin at just that quote, so a 67 farther down, under
    // another tile, does not pass.
    EXPECT_EQ(run.output.find("\"67\"", tile), run.output.find('"', run.output.find('\n', tile)))
        << "the percentage right under the tile\n"
        << run.output.substr(main);
}

// The play has four questions, two in each round, and only "Relaxed" is a wrong answer, so the
// result is 3 / 4 = 75 percent. The script dumps the screen while a clip plays, after it and with
// the answer popup open, and asks for the sounds once, after the first answer.
TEST_F(VoxlaBinary, TheListeningGamePlaysTwoRoundsFromItsTileAndTheTileShowsThePlaysPercentage)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    // Round 1: a clip, then a question without one (answered wrong, so its popup opens); round 2:
    // a clip behind a context text. The clips are 0.6 s and 0.8 s long.
    std::string script = Write("listening.txt", "wait-until all 60\n"
                                                "wait 2\n"
                                                "tap \"Training\"\n"
                                                "wait 1\n"
                                                "swipe left\n"
                                                "wait 1\n"
                                                "tap \"Episode 2\"\n"
                                                "wait 1\n"
                                                "tap \"Game g-listen\"\n"
                                                "wait-until scene Listening 10\n"
                                                "wait-until text \"Go\" 5\n"
                                                "wait 1\n"
                                                "tap \"Go\"\n"
                                                "wait-until text \"Speaker\" 5\n"
                                                "screen\n"
                                                "wait-until text \"Tap Continue to answer\" 10\n"
                                                "screen\n"
                                                "tap \"Continue\"\n"
                                                "wait 0.4\n"
                                                "tap \"A faster delivery\"\n"
                                                "sounds\n"
                                                "wait-until text \"How did they sound?\" 5\n"
                                                "wait 0.4\n"
                                                "tap \"Relaxed\"\n"
                                                "wait-until text \"Next\" 5\n"
                                                "screen\n"
                                                "tap \"Next\"\n"
                                                "wait-until text \"A regular customer calls the shop.\" 5\n"
                                                "tap \"Go\"\n"
                                                "wait 0.5\n"
                                                "wait-until text \"Tap Continue to answer\" 10\n"
                                                "tap \"Continue\"\n"
                                                "wait 0.4\n"
                                                "tap \"A call back\"\n"
                                                "wait-until text \"When should you call?\" 5\n"
                                                "wait 0.4\n"
                                                "tap \"This afternoon\"\n"
                                                "wait-until text \"Continue\" 10\n"
                                                "tap \"Continue\"\n"
                                                "wait-until scene Main 10\n"
                                                "wait-until text \"75\" 10\n"
                                                "screen\n"
                                                "quit\n");
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    // This text is from the first dump, taken once the speaker is shown and before the script
    // waits for "Tap Continue to answer". A clip that ended sooner would leave the button enabled
    // and fail the check.
    EXPECT_NE(run.output.find("button \"Continue\" (disabled)"), std::string::npos) << "while the clip plays";
    EXPECT_NE(run.output.find("\"They spoke quickly.\""), std::string::npos)
        << "the answer popup's explanation";
    // What a speaker would have played by the first answer: Main's music, the customer's clip and
    // the clicks of the buttons and the answer tile tapped.
    const auto heard = run.output.find("_customer\" on Avatar, volume 1.00");
    // The search text begins in the middle of the clip's name, so only the name's ending, the
    // source and the volume are compared.
    EXPECT_NE(heard, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"click\" on AudioManager, volume 0.80"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"app-music\" on AudioManager"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    auto scores = backend->progress().Scores("dev-trainee");
    // Both rounds report into one play: four records under the same game, session and percentage,
    // not two for each round with a result of its own.
    ASSERT_EQ(scores.size(), 4u) << run.output;
    std::vector<std::string> questions;
    int raw = 0;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 1010);
        EXPECT_EQ(score["TrainingSessionId"], 101);
        EXPECT_EQ(score["CompletedAsPercent"], 75);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        raw += score["RawScore"].get<int>();
        questions.push_back(score["GameContentfulId"]);
    }
    EXPECT_EQ(raw, 3);
    // The list is in the order of play, so the two questions of round 1 come before those of round
    // 2.
    EXPECT_EQ(questions,
              (std::vector<std::string>{"g-listen-q1", "g-listen-q2", "g-listen-q3", "g-listen-q4"}));
    auto main = run.output.rfind("scene Main");
    ASSERT_NE(main, std::string::npos);
    // Here the search text starts at the opening quote of the tile's name, without the word
    // "button" before it; the rest of that line is skipped below.
    auto tile = run.output.find("\"Game g-listen\"", main);
    ASSERT_NE(tile, std::string::npos) << run.output.substr(main);
    // The first quote after the tile's line must be the one that opens "75", so a 75 elsewhere on
    // the screen does not count.
    EXPECT_EQ(run.output.find("\"75\"", tile), run.output.find('"', run.output.find('\n', tile)))
        << "the percentage right under the tile\n"
        << run.output.substr(main);
}

// The configuration is well formed but nothing can be reached through it, so the app starts, plays
// the script and fails only when a wait runs out. Two scripts check this for two kinds of wait,
// each with its own time-out in the message.
TEST_F(VoxlaBinary, AnUnreachableEndpointEndsWithStatusOneAndAClearMessage)
{
    // One base address serves for the sign-in and for both API domains. It ends with a slash
    // because a base without one is refused when the configuration is read, as a row of the next
    // test shows, and the script would then never start.
    const std::string base = "http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/";
    nlohmann::json config{{"endpoint",
                           {{"_auth0Domain", base},
                            {"_loginUri", base + "authorize?client_id=c&redirect_uri=voxla://auth/callback"},
                            {"_redirectUri", "voxla://auth/callback"},
                            {"EN_APIDomain", base},
                            {"ZH_APIDomain", base}}},
                          {"settings", {{"clientId", "c"}, {"clientSecret", "s3cr3t-value"}}}};
    std::string configFile = Write("config.json", config.dump());
    // The time-out is short because it is meant to run out. The script stops at its first line, so
    // `screen` and `quit` are not played and cannot turn the status into 0.
    std::string script = Write("main.txt", "wait-until scene Main 3\nscreen\nquit\n");
    RunResult run = RunScript(configFile, script);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("timed out after 3 s waiting for the scene Main"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("main.txt:1"), std::string::npos) << "the failing line is named";
    EXPECT_EQ(run.output.find("Local backend"), std::string::npos)
        << "a configured endpoint needs no local backend";
    // The configuration holds a client secret, which must stay out of the output when the run
    // fails too.
    EXPECT_EQ(run.output.find("s3cr3t-value"), std::string::npos);

    // Waiting for the session's data times out the same way.
    std::string data = Write("data.txt", "wait-until essential 2\n");
    run = RunScript(configFile, data);
    // Configuration and data folder are those of the first run; only the script differs, so the
    // message has to name what this script waited for and its own 2 s.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("timed out after 2 s waiting for the essential data"), std::string::npos)
        << run.output;
}

// The files for the bad input are written first, then a table pairs each command line with the
// status and the message it must give, and one loop runs them all. A crash shows up as status -1,
// which no row expects.
TEST_F(VoxlaBinary, BadInputGetsAClearErrorAndNoCrash)
{
    // `name` only labels a failure. `arguments` is pasted into a shell command, so the paths in it
    // carry their own single quotes. `message` is a part of the output and need not be all of it.
    struct Case {
        std::string name;
        std::string arguments;
        int status;
        std::string message;
    };
    // The text breaks off where a value should follow, so parsing fails before a key can be looked
    // at.
    std::string badJson = Write("bad.json", "{\"endpoint\": {\"_auth0Domain\": ");
    // Only the first base lacks its final slash; the two API domains have theirs, so the message
    // has to name `_auth0Domain`.
    std::string noSlash = Write(
        "noslash.json",
        R"({"endpoint":{"_auth0Domain":"http://127.0.0.1:1","_loginUri":"x","_redirectUri":"y","EN_APIDomain":"http://a/","ZH_APIDomain":"http://b/"}})");
    std::string badLine = Write("badline.txt", "tap \"unterminated\n");
    // The first line is valid and short, so the error can come only from the second one.
    std::string unknown = Write("unknown.txt", "wait 0.1\nfly away\n");
    std::string badTimeout = Write("badtimeout.txt", "wait-until all soon\n");
    std::string noText = Write("notext.txt", "wait-until text\n");
    // Twenty digits are about 1e20, more than a 64-bit integer holds (about 1.8e19). The number
    // must be refused and not wrap round to some other wait.
    std::string hugeWait = Write("hugewait.txt", "wait 99999999999999999999\n");
    // 1e300 is a valid floating-point number, so here the size has to be refused and not the
    // spelling.
    std::string hugeTimeout = Write("hugetimeout.txt", "wait-until scene Main 1e300\n");
    // The literal is in two pieces because a hex escape takes in all hex digits that follow it:
    // joined up, the "f" of "fly" would become part of the last escape.
    std::string withMark = Write("bom.txt", "\xEF\xBB\xBF"
                                            "fly away\n");
    // The length is given because a string made from the literal alone would end at the NUL. The
    // lines have 7, 8 and 5 characters with their newlines, the NUL being one of the 8, which
    // makes 20.
    std::string withNul = Write("nul.txt", std::string("wait 0\nwa\0it 1\nquit\n", 20));
    // The scene is awaited first, so the half second for the text runs against a screen that is
    // already there.
    std::string neverShown =
        Write("nevershown.txt", "wait-until scene Main 30\nwait-until text \"No such words\" 0.5\n");
    // The endpoint has all five keys and the final slashes, so what is left to refuse is giving it
    // together with --trainee.
    std::string endpoint = Write(
        "endpoint.json",
        R"({"endpoint":{"_auth0Domain":"http://127.0.0.1:1/","_loginUri":"x","_redirectUri":"y","EN_APIDomain":"http://127.0.0.1:1/","ZH_APIDomain":"http://127.0.0.1:1/"}})");
    // Status 2 goes with an option that is unknown or lacks its value and with a script file that
    // cannot be read. The other rows expect 1, from a bad configuration to a script line that
    // fails.
    const Case cases[] = {
        {"unknown option", "--frobnicate", 2, "unknown option --frobnicate"},
        {"option without value", "--config", 2, "--config needs a value"},
        {"missing config", "--config '" + (folder / "none.json").string() + "'", 1, "cannot read"},
        {"malformed config", "--config '" + badJson + "'", 1, "is not valid JSON"},
        {"base without slash", "--config '" + noSlash + "'", 1, "endpoint._auth0Domain must end with"},
        {"missing script", "--data-dir '" + DataDir() + "' --script '" + (folder / "none.txt").string() + "'",
         2, "cannot read the script"},
        {"unterminated quote", "--data-dir '" + DataDir() + "' --script '" + badLine + "'", 1,
         "unterminated quote"},
        {"unknown command", "--data-dir '" + DataDir() + "' --script '" + unknown + "'", 1,
         "unknown command \"fly\""},
        {"trainee with an endpoint", "--config '" + endpoint + "' --trainee dev-trainee", 1,
         "--trainee chooses a trainee of the embedded backend"},
        {"time-out not a number", "--data-dir '" + DataDir() + "' --script '" + badTimeout + "'", 1,
         "usage: wait-until all [TIMEOUT]"},
        {"script is a folder", "--data-dir '" + DataDir() + "' --script '" + folder.string() + "'", 2,
         "cannot read the script"},
        {"config is a folder", "--config '" + folder.string() + "'", 1, "Configuration: cannot read"},
        {"option in place of a value", "--config --data-dir '" + DataDir() + "'", 2,
         "--config needs a value"},
        {"wait past the clock", "--data-dir '" + DataDir() + "' --script '" + hugeWait + "'", 1,
         "usage: wait SECONDS"},
        {"time-out past the clock", "--data-dir '" + DataDir() + "' --script '" + hugeTimeout + "'", 1,
         "the time-out must be a number of seconds"},
        // The mark is skipped, so the first command is read as it stands.
        {"byte-order mark", "--data-dir '" + DataDir() + "' --script '" + withMark + "'", 1,
         "unknown command \"fly\""},
        {"a NUL in a line", "--data-dir '" + DataDir() + "' --script '" + withNul + "'", 1,
         "error: the line \"wa\\x00it 1\" holds a control character; nothing of it ran\n" + withNul +
             ":2: the script stops here"},
        {"text wait without a text", "--data-dir '" + DataDir() + "' --script '" + noText + "'", 1,
         "wait-until text \"TEXT\" [TIMEOUT]"},
        {"text never shown", "--data-dir '" + DataDir() + "' --script '" + neverShown + "'", 1,
         "timed out after 0.5 s waiting for the text \"No such words\""},
    };
    // EXPECT lets the remaining rows run after a failure, and the row's name tells which one it
    // was. Many rows share one data folder, so each run also has to leave it free for the next.
    for (const Case& c : cases) {
        RunResult run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << "\n" << run.output;
    }
}

// As an unreadable configuration is: no data folder, no lock, no local backend.
TEST_F(VoxlaBinary, AnUnreadableScriptIsRefusedBeforeAnythingIsTouched)
{
    // The first path does not exist; the second does, but is a folder, so a check for existence
    // alone would let it through.
    const std::string scripts[] = {(folder / "none.txt").string(), folder.string()};
    for (const std::string& script : scripts) {
        RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
        EXPECT_EQ(run.status, 2) << script << "\n" << run.output;
        EXPECT_NE(run.output.find("cannot read the script " + script), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Local backend at"), std::string::npos) << run.output;
        // `SetUp` makes the test's folder but not the `data` folder in it, so any of these three
        // paths could come only from the app. The loop therefore runs before the folder is created
        // below.
        EXPECT_FALSE(fs::exists(DataDir())) << script;
        EXPECT_FALSE(fs::exists(DataDir() + ".prefs.json")) << script;
        EXPECT_FALSE(fs::exists(DataFolderLock::LockFileFor(DataDir()))) << script;
    }
    // Even beside another app on the folder, the script is what is refused.
    fs::create_directories(DataDir());
    // The lock is held to the end of the test. An app that tried the lock first would report
    // another voxla and end with 1, so status 2 without that text shows that the script is read
    // earlier.
    DataFolderLock running = DataFolderLock::Acquire(DataDir());
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + scripts[0] + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output.find("another voxla"), std::string::npos) << run.output;
}

TEST_F(VoxlaBinary, HelpListsEveryOption)
{
    // Help counts as success: it ends with 0, whereas an unknown option ends with 2.
    RunResult run = Run("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--config", "--data-dir", "--script", "--trainee", "--help"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(VoxlaBinary, ASecondAppOnOneDataFolderStopsAndChangesNothing)
{
    std::string script = Write("quit.txt", "quit\n");
    {
        // This test process stands for the app already running on the folder.
        DataFolderLock running = DataFolderLock::Acquire(DataDir());
        // The lock is held by this process while the app runs in another one, so the refusal shows
        // that it works across processes.
        RunResult second = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
        EXPECT_EQ(second.status, 1) << second.output;
        EXPECT_NE(second.output.find("another voxla is using " + DataDir()), std::string::npos)
            << second.output;
        // `Acquire` has already run for this folder, so the check shows as well that taking the
        // lock does not create the folder it guards.
        EXPECT_FALSE(fs::exists(DataDir())) << "nothing made in the folder";
        EXPECT_FALSE(fs::exists(DataDir() + ".prefs.json"));
        EXPECT_THROW(DataFolderLock::Acquire(DataDir()), std::runtime_error) << "within one process too";
    }
    // `running` ended with the block above, and the same command that was refused now gets
    // through.
    RunResult after = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    EXPECT_EQ(after.status, 0) << "the lock goes with the app that held it\n" << after.output;
}

// The test lays out three kinds of leftovers: half-written files and a half-filled folder that
// must go, a folder moved aside that must return to its place, and a file with a similar name that
// must stay. Then it starts the app once and looks at each path again.
TEST_F(VoxlaBinary, AStartClearsWhatAKilledRunLeftHalfWritten)
{
    fs::create_directories(DataDir() + "/combinedModules");
    // Each of these names has ".tmp." or ".part." and six characters at its end. The third file
    // lies beside the data folder, as the preference file does, so clearing the folder alone is
    // not enough.
    const std::string left[] = {DataDir() + "/combinedModules/coreGame.zarvo.tmp.K1ll3d",
                                DataDir() + "/S1.zip.part.aBcDeF", DataDir() + ".prefs.json.tmp.000001"};
    // Each stream is a temporary that closes at the end of its statement, so the files are written
    // out before the app starts.
    for (const auto& path : left)
        std::ofstream(path) << "half";
    // An extraction killed before its files moved in, and a replacement killed between its renames.
    const std::string extraction = DataDir() + "/combinedModules/Assets.part.Zx9Yw8";
    // This leftover is a folder with a file in it, so it has to be removed together with its
    // contents.
    fs::create_directories(extraction);
    std::ofstream(extraction + "/video.mp4") << "half";
    // No `tasks` folder stands beside this one, so it holds the only copy of its files. Deleting
    // it like the other leftovers would lose them; it has to be renamed back.
    fs::create_directories(DataDir() + "/tasks.old.Qq1Ww2");
    std::ofstream(DataDir() + "/tasks.old.Qq1Ww2/tasks.json") << "[]";
    // The name has ".tmp." in it too, but four characters after it where the leftovers have six,
    // so a pattern that looked for ".tmp." alone would delete it.
    const std::string mine = DataDir() + "/notes.tmp.mine";
    std::ofstream(mine) << "not a temporary of the app";
    // A script that only quits is enough, because the clearing belongs to the start and needs no
    // command and no wait for data.
    std::string script = Write("quit.txt", "quit\n");
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& path : left)
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_FALSE(fs::exists(extraction));
    EXPECT_FALSE(fs::exists(DataDir() + "/tasks.old.Qq1Ww2"));
    EXPECT_TRUE(fs::exists(DataDir() + "/tasks/tasks.json")) << "the folder stepped aside is back in place";
    EXPECT_TRUE(fs::exists(mine));
}

namespace {

// The script walks one badge through its states: it closes the card that opened by itself, then
// activates "In the field" from its tile and later completes it from the same tile, confirming a
// promise each time. The dumps lie before the activation and at the very end, so the checks on the
// tiles' looks read the earlier ones and the congratulation the last.
TEST_F(VoxlaBinary, TheFoundationTraineeActivatesAndCompletesABadgeFromTheBadgesScreen)
{
    // The foundation trainee reads Chinese: 徽章 Badges, 关闭 close, 激活 activate, 确定 OK,
    // 标记完成 mark complete, 恭喜 congratulations.
    std::string script = Write("badges.txt", "wait-until essential 60\n"
                                             "wait 2\n"
                                             "tap \"徽章\"\n"
                                             "wait-until text \"关闭\" 20\n"
                                             "screen\n"
                                             "swipe left\n"
                                             "wait 1\n"
                                             "screen\n"
                                             "back\n"
                                             "wait 1\n"
                                             "screen\n"
                                             "tap \"In the field\"\n"
                                             "wait-until text \"激活\" 5\n"
                                             "tap \"激活\"\n"
                                             "wait-until text \"您承诺：Used it with a customer\" 5\n"
                                             "tap \"确定\"\n"
                                             "wait 2\n"
                                             "log 200\n"
                                             "tap \"In the field\"\n"
                                             "wait-until text \"标记完成\" 5\n"
                                             "tap \"标记完成\"\n"
                                             "wait-until text \"您已完成：Used it with a customer\" 5\n"
                                             "tap \"确定\"\n"
                                             "wait-until text \"恭喜！\" 5\n"
                                             "screen\n"
                                             "quit\n");
    RunResult run = Run("--trainee dev-trainee-zh --data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    // The unviewed completed badge's card opens first; a swipe turns to the next card.
    EXPECT_NE(out.find("\"Share a win\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"In the field\""), std::string::npos) << out;
    // The tabs with their charts, the tiles with their looks.
    EXPECT_NE(out.find("button \"熟练\" selected"), std::string::npos) << out;
    EXPECT_NE(out.find("2/4"), std::string::npos) << out;
    EXPECT_NE(out.find("button \"Steady learner (2/3)\" unlocked tier 2"), std::string::npos) << out;
    EXPECT_NE(out.find("button \"Coach a colleague\" unlocked in progress"), std::string::npos) << out;
    // The locked look can be only in a dump made before the activation, since the script opens
    // this badge after those dumps.
    EXPECT_NE(out.find("button \"In the field\" locked"), std::string::npos) << out;
    // This line comes from `log 200`, which the script runs after the activation is confirmed and
    // before the badge is completed.
    EXPECT_NE(out.find("Badge 3 activation answer"), std::string::npos) << out;
    EXPECT_NE(out.find("恭喜！"), std::string::npos) << out;
    // A script can reach its end although the app reported an error on the way, so status 0 alone
    // is not enough.
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
}

} // namespace
