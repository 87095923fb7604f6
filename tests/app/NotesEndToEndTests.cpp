// The notes list and the knowledge base through the device console, as the pilot trainee uses them.
#include "tests/app/VoxlaBinaryTest.h"

TEST_F(VoxlaBinary, ThePilotTraineeReadsANoteSearchesTheKnowledgeBaseAndEditsACoachNote)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    std::string script =
        Write("notes.txt", "wait-until all 60\n"
                           "open Notes\n"
                           "wait-until text \"Review - 03/05/2021\" 20\n"
                           "wait 1\n"
                           "tap \"Review - 03/05/2021\"\n"
                           "wait 1\n"
                           "page\n"
                           "page send note-item-close\n"
                           "open AskVoxla\n"
                           "wait-until text \"Pricing guide\" 20\n"
                           "wait 1\n"
                           "screen\n"
                           "type 3 \"pricing\"\n"
                           "wait 1\n"
                           "screen\n"
                           "tap \"Pricing guide\"\n"
                           "wait 2\n"
                           "pdf\n"
                           "back\n"
                           "wait 1\n"
                           "tap \"X\"\n"
                           "tap \"My notes\"\n"
                           "wait-until text \"Coach practice 03/04/2021\" 10\n"
                           "tap \"Coach practice 03/04/2021\"\n"
                           "wait 3\n"
                           "page send note-edit "
                           "'{\"missionData\":{\"notes\":\"x\"},\"userProfile\":{\"Name\":\"T\"}}'\n"
                           "wait 2\n"
                           "log 8\n"
                           "quit\n");
    RunResult run =
        Run("--config '" + configFile + "' --data-dir '" + DataDir() + "' --script '" + script + "'");
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    // The review row shows its note in the notes page.
    EXPECT_NE(run.output.find("call window.Kivra.ReviewsKivra({"), std::string::npos) << run.output;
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
