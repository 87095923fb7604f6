// The mission screens through the device console, as the pilot trainee uses them.
#include "tests/app/VoxlaBinaryTest.h"

namespace {

// The output from the last "scene NAME" picture on.
std::string LastScreen(const std::string& output, const std::string& scene)
{
    auto at = output.rfind("scene " + scene);
    return at == std::string::npos ? std::string{} : output.substr(at);
}

} // namespace

TEST_F(VoxlaBinary, ThePilotTraineePlaysAMissionConversationFromTheMissionsPanelAndComesBackToIt)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    // Action learning has no button for a company with missions: "open" reaches it.
    std::string script = Write("missions.txt", "wait-until all 60\n"
                                               "wait 1\n"
                                               "open ActionLearning\n"
                                               "wait-until text \"Store visits\" 10\n"
                                               "tap \"Coaching on the job\"\n"
                                               "wait-until text \"Lead a call\" 20\n"
                                               "wait 1\n"
                                               "screen\n"
                                               "tap \"Play\"\n"
                                               "wait-until scene RoleplayV4 10\n"
                                               "screen\n"
                                               "tap \"Finish\"\n"
                                               "wait-until scene Main 10\n"
                                               "wait-until text \"Lead a call\" 20\n"
                                               "wait 1\n"
                                               "screen\n"
                                               "quit\n");
    RunResult run =
        Run("--config '" + configFile + "' --data-dir '" + DataDir() + "' --script '" + script + "'");
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    // The mission rows: mission name, the task shown, progress, play or replay.
    std::string rows = run.output.substr(0, run.output.find("scene RoleplayV4"));
    for (const char* shown :
         {"\"Shadow a colleague\"", "\"Watch one call\"", "\"5/5\"", "button \"Replay\"", "\"Lead a call\"",
          "\"Run the opening\"", "\"0/5\"", "\"Quick check\"", "\"1/3\""})
        EXPECT_NE(rows.find(shown), std::string::npos) << shown << "\n" << rows;
    // The conversation plays the task the row opened.
    EXPECT_NE(LastScreen(run.output, "RoleplayV4").find("\"Run the opening\""), std::string::npos)
        << run.output;
    // Back on Main, the Missions panel is open again.
    std::string back = LastScreen(run.output, "Main");
    EXPECT_NE(back.find("MissionList"), std::string::npos) << back;
    EXPECT_NE(back.find("\"Lead a call\""), std::string::npos) << back;
    // The module's archive was fetched once, then only refreshed.
    EXPECT_EQ(server.Requests("GET", "/content/en-US/AL1-tasks.zip").size(), 1u);
}
