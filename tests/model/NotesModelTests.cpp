/*
 * Checks how a trainee's notes are fetched, read and handed to the session. A refresh doesn't fill
 * the model it is called on: it builds another one and installs it as session->notes, so the tests
 * compare pointers before and after. On a failure the old model stays installed and the session
 * gets a retry. The last test reads the V2 records straight from JSON, with neither session nor
 * server.
 */
#include "TasksTestSupport.h"
#include "model/notes/NotesModelV2.h"
#include "platform/json/JsonRecord.h"

#include <nlohmann/json.hpp>

using model_test::MissionModelTest;
using nlohmann::json;

namespace {

class NotesModelTest : public MissionModelTest {
protected:
    // Puts a new model into the session and returns it, so that a test still holds the original
    // after a refresh has replaced it there.
    std::shared_ptr<NotesModel> Start()
    {
        session->notes = std::make_shared<NotesModel>(DataFolder(), session, model_test::TestBackend());
        return session->notes;
    }
    std::string NotesPath() const
    {
        return "/api/v3/User/" + ApiService::EscapeUserId(session->userId) + "/Notes";
    }
};

TEST_F(NotesModelTest, ARefreshInstallsANewModelAsTheSessions)
{
    // The list keys differ in the case of their first letter, and both spellings must be read.
    // Entry 8 of the mission data is a JSON text and has to stay a text, while entry 7 is an
    // object.
    routes.SetNotes(session->userId, json::parse(R"({
        "Meetings":[{"DatabaseId":3,"TaskId":"41","Tag":"P_2_1","Name":"Plan"}],
        "reviews":[{"TaskId":"42"}],
        "userMissionData":{"7":{"goal":"x"},"8":"{\"text\":1}"}})"));
    auto original = Start();
    int called = 0;
    original->RefreshNotesData([&] { ++called; });
    ASSERT_TRUE(Pump([&] { return called > 0; }));

    auto installed = session->notes;
    ASSERT_NE(installed, original);
    EXPECT_TRUE(installed->DownloadDone);
    EXPECT_FALSE(original->DownloadDone);
    EXPECT_TRUE(original->Meetings.empty());
    ASSERT_EQ(installed->Meetings.size(), 1u);
    EXPECT_EQ(installed->Meetings[0]->TaskId, "41");
    EXPECT_EQ(installed->Meetings[0]->DatabaseId, 3);
    EXPECT_EQ(installed->Reviews.size(), 1u);
    // Lists missing from the answer stay empty.
    EXPECT_TRUE(installed->Actions.empty());
    EXPECT_TRUE(installed->Survey.empty());
    EXPECT_EQ(installed->MissionData["7"]["goal"], "x");
    EXPECT_EQ(installed->MissionData["8"], "{\"text\":1}");
}

TEST_F(NotesModelTest, AnAnswerWithoutMissionDataGivesAnEmptyObject)
{
    auto model = Start();
    auto installed = model->ParseNotesResponse(R"({"Actions":[{"TaskId":"1"}]})");
    ASSERT_TRUE(installed);
    EXPECT_EQ(session->notes, installed);
    EXPECT_TRUE(installed->MissionData.is_object());
    EXPECT_TRUE(installed->MissionData.empty());
    // Parsing alone installs the model but doesn't mark it as downloaded; after RefreshNotesData
    // the flag is set.
    EXPECT_FALSE(installed->DownloadDone);
}

TEST_F(NotesModelTest, FailuresKeepTheSessionsModelAndOfferARetry)
{
    struct Case {
        const char* name;
        devserver::Fault fault;
    };
    for (const auto& c :
         {Case{"error status", devserver::Fault{.status = 503, .body = R"({"note":"private"})"}},
          Case{"not a notes object", devserver::Fault{.status = 200, .body = "[1,2]"}}}) {
        SCOPED_TRACE(c.name);
        session->failures.clear();
        server.InjectFault("GET", NotesPath(), c.fault);
        auto model = Start();
        int called = 0;
        model->RefreshNotesData([&] { ++called; });
        ASSERT_TRUE(Pump([&] { return !session->failures.empty(); }));
        EXPECT_EQ(session->notes, model);
        EXPECT_FALSE(model->DownloadDone);
        // The caller's callback stays silent on a failure but isn't lost: the retry below runs it
        // exactly once.
        EXPECT_EQ(called, 0);
        // The body of the 503 answer holds the word "private", and the failure message must not
        // quote it.
        EXPECT_EQ(session->failures[0].message.find("private"), std::string::npos);

        // Cleared before the retry, which then gets the server's normal answer.
        server.ClearFaults();
        session->lastRetry();
        ASSERT_TRUE(Pump([&] { return called == 1; }));
        EXPECT_NE(session->notes, model);
        EXPECT_TRUE(session->notes->DownloadDone);
    }
}

TEST(NotesModelV2, InviteeNameIsReadFromItsOwnKeyOnly)
{
    NotesModelV2 notes;
    ASSERT_TRUE(platform::json::JsonRecord::Parse(R"({
        "Mission1":[{"TaskId":5,"Type":"Meeting","invitee_name":"Ann","UserMissionDataId":9,"CompletedDate":"2024-01-02"}],
        "Mission3":[{"TaskId":6,"InviteeName":"Bob"}],
        "UserMissionData":{"9":{"a":1}}})",
                                                  notes));
    ASSERT_EQ(notes.Mission1.size(), 1u);
    EXPECT_EQ(notes.Mission1[0]->InviteeName, "Ann");
    EXPECT_EQ(notes.Mission1[0]->UserMissionDataId, 9);
    ASSERT_EQ(notes.Mission3.size(), 1u);
    // Bob came under the key InviteeName, which is not the key of this field, so the name stays
    // empty instead of being matched loosely.
    EXPECT_EQ(notes.Mission3[0]->InviteeName, "");
    EXPECT_TRUE(notes.Mission2.empty());
    EXPECT_EQ(notes.UserMissionData["9"]["a"], 1);
}

} // namespace
