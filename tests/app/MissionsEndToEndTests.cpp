// The mission screens through the device console, as the pilot trainee uses them.
#include "tests/app/FollowUpsScript.h"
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
                                               "wait-until text \"x\" 10\n"
                                               "tap \"x\"\n"
                                               "tap \"Quit\"\n"
                                               "wait-until scene Main 10\n"
                                               "wait-until text \"Lead a call\" 20\n"
                                               "wait 1\n"
                                               "screen\n"
                                               "quit\n");
    RunResult run = RunScript(configFile, script);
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

TEST_F(VoxlaBinary, ThePilotTraineeOpensAMissionCardsDetailTheGridAndAReplayPopup)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    // Module 10 has two episodes, then its three mission cards.
    std::string script = Write("cards.txt", "wait-until all 60\n"
                                            "wait 1\n"
                                            "tap \"Training\"\n"
                                            "wait-until text \"Season One\" 10\n"
                                            "wait 2\n" +
                                                std::string(kCarouselToFollowUpsDetails) +
                                                "screen\n"
                                                "tap \"Back\"\n"
                                                "wait 1\n"
                                                "screen\n"
                                                "open MissionFTX\n"
                                                "wait-until text \"2.Follow ups\" 20\n"
                                                "wait 1\n"
                                                "screen\n"
                                                "tap \"First calls 3\"\n"
                                                "wait-until text \"Replay First calls?\" 5\n"
                                                "screen\n"
                                                "tap \"Cancel\"\n"
                                                "wait 1\n"
                                                "screen\n"
                                                "quit\n");
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;

    // The detail of the second mission: two tasks done, the third to play, the rest locked.
    auto detailAt = run.output.find("MissionDetail");
    ASSERT_NE(detailAt, std::string::npos) << run.output;
    std::string detail = run.output.substr(detailAt, run.output.find("MissionHeader", detailAt) - detailAt);
    EXPECT_NE(detail.find("\"Call back a customer\"\n                  \"Done\""), std::string::npos)
        << detail;
    EXPECT_NE(detail.find("button \"Play\""), std::string::npos) << detail;
    EXPECT_NE(detail.find("button \"Locked\""), std::string::npos) << detail;
    // Back from the detail: the card again, uncovered.
    std::string afterBack = run.output.substr(run.output.find("scene Main", detailAt));
    EXPECT_NE(afterBack.find("button \"Details\""), std::string::npos);
    EXPECT_EQ(afterBack.substr(0, afterBack.find("NavigationBar")).find("MissionDetail"), std::string::npos)
        << afterBack;
    // The grid with its states, and the replay popup of the completed second mission.
    // Both screens follow the progress: the first mission done, two of the second's five.
    EXPECT_NE(run.output.find("button \"First calls 5\" completed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("button \"Follow ups 2\" completed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("button \"Follow ups 3\" active"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("button \"Objections 3\" active"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("button \"Objections 4\" locked (disabled)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"Play First calls again from its first task?\""), std::string::npos)
        << run.output;
    EXPECT_EQ(LastScreen(run.output, "Main").find("ReplayMissionPopup"), std::string::npos) << "cancelled";
}
