// The first-time experience as a new pilot trainee meets it, and the foundation trainee's second
// module, whose trailer plays before its episodes.
#include "VoxlaBinaryTest.h"
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"

// Two starts against one backend in this process: the second, from a fresh data folder, finds
// the flag the first one sent.
TEST_F(VoxlaBinary, ANewPilotTraineeConsentsPagesTheSlidesAndIsNotShownThemAgainAfterADataReset)
{
    // One server and one backend serve both runs below, so what the first start stores is still
    // there for the second to find.
    devserver::DevServer server;
    // Port 0 is the usual way to ask the system for any free port, so the config is written after
    // this call, from the started server.
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    const std::string config = LocalBackendConfig(server, *backend);
    // The first "screen" comes before either consent tap and records the popup as it opened; the
    // last one comes once the third slide is up.
    const std::string first = Write("first.txt", "wait-until text \"Before you start\" 60\n"
                                                 "screen\n"
                                                 "tap \"Privacy policy\"\n"
                                                 "tap \"Continue\"\n"
                                                 "wait-until text \"Short daily games\" 5\n"
                                                 "screen\n"
                                                 "swipe left\n"
                                                 "wait-until text \"Practise real conversations\" 5\n"
                                                 "swipe left\n"
                                                 "wait-until text \"Watch your skills grow\" 5\n"
                                                 "screen\n"
                                                 "tap \"Let's go\"\n"
                                                 "wait-until text \"Season One\" 10\n"
                                                 "quit\n");
    RunResult run = RunScript(config, first);
    ASSERT_EQ(run.status, 0) << run.output;
    // The welcome title over the consent popup, then the slides with a mark each, the last marked.
    EXPECT_NE(run.output.find("\"Welcome\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[3] button \"Continue\" (disabled)"), std::string::npos) << run.output;
    // Matched as one run of text, line breaks and indentation included, so the button and its
    // three marks must stand together in a single dump.
    EXPECT_NE(
        run.output.find("\"Watch your skills grow\"\n              [2] button \"Let's go\"\n"
                        "        SlideMarks\n          [3] ( ) PageToggle\n          [4] ( ) PageToggle\n"
                        "          [5] (x) PageToggle"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(backend->progress().ProfileFlag(backend->TraineeId(), "FirstTimePlay"), "True");
    EXPECT_EQ(backend->progress().ProfileFlag(backend->TraineeId(), "TermsAndPolicy"), "True");

    // A fresh data folder and fresh preferences: the start opens the first-time panel, which
    // finds the flag in the profile.
    const std::string reset = DataDir() + "-reset";
    // Nothing here taps or swipes: a start that stopped at the consent popup or the slides would
    // have no step to get past them.
    const std::string second = Write("second.txt", "wait-until all 60\n"
                                                   "wait-until text \"Season One\" 10\n"
                                                   "quit\n");
    // The data folder is passed by hand so that it differs from the first run's, while the same
    // config leads back to the same backend. Assigning to `run` again makes the checks below read
    // the second start's output alone.
    run = Run("--config '" + config + "' --data-dir '" + reset + "' --script '" + second + "'");
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Before you start"), std::string::npos) << run.output;
}

TEST_F(VoxlaBinary, TheFoundationTraineesSecondModulePlaysItsTrailerAndContinuesToItsEpisodes)
{
    // The first "screen" has to fall inside the 3.0 s trailer, hence the short wait after "Exit"
    // shows; the second waits for "Continue" and so records the trailer's end.
    std::string script = Write("trailer.txt", "wait-until text \"Foundations Two\" 60\n"
                                              "tap \"Foundations Two\"\n"
                                              "wait-until text \"Exit\" 30\n"
                                              "wait 1\n"
                                              "screen\n"
                                              "wait-until text \"Continue\" 10\n"
                                              "screen\n"
                                              "tap \"Continue\"\n"
                                              "wait-until text \"集 1\" 10\n"
                                              "screen\n"
                                              "quit\n");
    devserver::DevServer server;
    server.Start(0);
    devserver::LocalBackend::Options options;
    // Set before Install, which takes the options; the default options used in the test above give
    // the pilot trainee.
    options.trainee = "dev-trainee-zh";
    auto backend = devserver::LocalBackend::Install(server, options);
    RunResult run = Run("--config '" + LocalBackendConfig(server, *backend) + "' --data-dir '" + DataDir() +
                        "' --script '" + script + "'");
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    // The module process records the played trailer; the backend holds the module's progress.
    EXPECT_EQ(run.output.find("No progress for module"), std::string::npos) << run.output;
    // The played flag may arrive with the call that adds the record or with one that updates it,
    // so both lists are searched as one.
    auto posts = server.Requests("POST", "/v2/UserModuleProcesses/AddModuleProcess");
    auto puts = server.Requests("PUT", "/v2/UserModuleProcesses/UpdateModuleProcess");
    posts.insert(posts.end(), puts.begin(), puts.end());
    bool played = false;
    for (const auto& request : posts) {
        // With exceptions off, a malformed body parses to a discarded value. That is not an
        // object, so the check below passes over it before value() could throw. A body with
        // moduleId 21 but no trailer flag counts as not played.
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        played = played || (body.is_object() && body.value("moduleId", 0) == 21 &&
                            body.value("isModuleTrailerPlayed", false));
    }
    EXPECT_TRUE(played) << run.output;
    // The cached trailer plays, ends, and the call-to-action follows.
    EXPECT_NE(run.output.find("video \"video21_trailer.mp4\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" of 3.0 s playing"), std::string::npos) << run.output;
    // The position is kept so that the call-to-action is looked for only after the ended trailer,
    // not in an earlier dump.
    const auto ending = run.output.find("video \"video21_trailer.mp4\" 3.0 s of 3.0 s ended");
    ASSERT_NE(ending, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"On to the next season\"", ending), std::string::npos) << run.output;
    // The last header belongs to the latest dump that has one, so a module title printed before it
    // does not count.
    const auto training = run.output.rfind("SeasonHeader");
    ASSERT_NE(training, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"Foundations Two\"", training), std::string::npos) << run.output;
}
