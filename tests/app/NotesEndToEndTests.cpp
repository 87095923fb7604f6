// The notes list and the knowledge base through the device console, as the pilot trainee uses them.
#include "tests/app/VoxlaBinaryTest.h"

TEST_F(VoxlaBinary, ThePilotTraineeReadsANoteSearchesTheKnowledgeBaseAndEditsACoachNote)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    // The notes list from the carousel's menu, the notes page from the Missions panel (action
    // learning has no button for a company with missions: "open" reaches it), then the knowledge base.
    std::string script =
        Write("notes.txt", "wait-until text \"Before you start\" 60\n"
                           "tap \"Privacy policy\"\n"
                           "tap \"Continue\"\n"
                           "wait-until text \"Skip\" 10\n"
                           "tap \"Skip\"\n"
                           "wait-until text \"Season One\" 20\n"
                           "tap \"Guides\"\n"
                           "tap \"Notes\"\n"
                           "wait-until text \"Review - 03/05/2021\" 20\n"
                           "tap \"Review - 03/05/2021\"\n"
                           "page\n"
                           "page send note-item-close\n"
                           "open ActionLearning\n"
                           "wait-until text \"Store visits\" 10\n"
                           "tap \"Coaching on the job\"\n"
                           "wait-until text \"Lead a call\" 20\n"
                           "tap \"Notes\"\n"
                           "wait-until text \"My notes\" 10\n"
                           "page send meeting '{\"taskId\":\"14\",\"userMissionDataId\":\"1\"}'\n"
                           "wait-until text \"Meeting planner\" 10\n"
                           "page\n"
                           "back\n"
                           "back\n"
                           "tap \"Ask Voxla\"\n"
                           "wait-until text \"Pricing guide\" 20\n"
                           "screen\n"
                           "type 3 \"pricing\"\n"
                           "screen\n"
                           "tap \"Pricing guide\"\n"
                           "wait-until text \"Close\" 10\n"
                           "pdf\n"
                           "tap \"Close\"\n"
                           "tap \"X\"\n"
                           "tap \"Objection coach\"\n"
                           "wait-until scene RoleplayV4 10\n"
                           "screen\n"
                           "wait-until text \"x\" 10\n"
                           "tap \"x\"\n"
                           "tap \"Quit\"\n"
                           "wait-until scene Main 10\n"
                           "tap \"My notes\"\n"
                           "wait-until text \"Coach practice 03/04/2021\" 10\n"
                           "tap \"Coach practice 03/04/2021\"\n"
                           "wait-until text \"Coach note\" 10\n"
                           "page send note-edit "
                           "'{\"missionData\":{\"notes\":\"x\"},\"userProfile\":{\"Name\":\"T\"}}'\n"
                           "wait 2\n"
                           "log 8\n"
                           "quit\n");
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    // The review row shows its note in the notes page.
    EXPECT_NE(run.output.find("call window.Kivra.ReviewsKivra({"), std::string::npos) << run.output;
    // The Missions panel's notes button shows the notes page, whose meeting row opens the planner.
    EXPECT_NE(run.output.find("call window.Kivra.Notes({"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("web view Web/meeting/index.html \"Meeting planner\""), std::string::npos)
        << run.output;
    // The coaching row plays its conversation.
    EXPECT_NE(run.output.find("scene RoleplayV4"), std::string::npos) << run.output;
    // The knowledge base previews three guidelines with a view-all button; the search finds one.
    EXPECT_NE(run.output.find("button \"View all\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SearchResults"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Anchor on value."), std::string::npos) << run.output;
    // The coach note's edit went to the backend: its mission data and the profile.
    EXPECT_NE(run.output.find("Put data success"), std::string::npos) << run.output;
    const std::string trainee = backend->TraineeId();
    EXPECT_EQ(server.Requests("PUT", "/v3/VirtualCoach/" + trainee).size(), 1u);
    EXPECT_EQ(server.Requests("PUT", "/v4/UserProfile/" + trainee + "/UserProfile").size(), 1u);
    EXPECT_EQ(backend->missions().CoachNote(trainee, 1).dump(), R"({"notes":"x"})");
}
