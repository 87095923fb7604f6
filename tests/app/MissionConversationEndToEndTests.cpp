// The mission conversation through the device console, as the pilot trainee plays it.
#include "tests/app/VoxlaBinaryTest.h"

#include <algorithm>

namespace {

// The method must match exactly, the path only in part: a part ending in "/MissionData/1" would
// also find "/MissionData/12". Matches are copied out in the order the server lists them, and no
// match gives an empty vector, so callers check the size before they index.
std::vector<devserver::Request> RequestsTo(const devserver::DevServer& server, const std::string& method,
                                           const std::string& pathPart)
{
    std::vector<devserver::Request> found;
    for (const auto& request : server.Requests())
        if (request.method == method && request.path.find(pathPart) != std::string::npos)
            found.push_back(request);
    return found;
}

} // namespace

// One mission takes a typed name, a picked date, a choice of several people and single choices,
// then opens the share sheet. The answers have to come out again in three separate writes to the
// backend, each expected exactly once.
TEST_F(VoxlaBinary, ThePilotTraineePlaysTheCallMissionWithEveryKindOfInputAndComesBackToMain)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    // The trainee's id is part of the request paths checked below, so it is taken from the backend
    // rather than written out.
    const std::string user = backend->TraineeId();
    std::string configFile = LocalBackendConfig(server, *backend);
    // "Continue" is the button of many steps, so the script waits for each new line of the
    // conversation before it taps; without that, a tap could land on the step before. Typing adds
    // to the stored name: "Development Trainee" and " Jr" give the name the coach uses in the next
    // line.
    std::string script =
        Write("call.txt", "wait-until all 60\n"
                          "play-task 7\n"
                          "wait-until scene RoleplayV4 10\n"
                          "wait-until text \"Continue\" 15\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Hi Development Trainee! Let us plan your customer call.\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Which name should the customer see?\" 5\n"
                          "screen\n"
                          "type 2 \" Jr\"\n"
                          "tap \"Next\"\n"
                          "wait-until text \"Thanks, Development Trainee Jr. When will you call?\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Pick the day and time of the call.\" 5\n"
                          "wait 0.5\n"
                          "page\n"
                          "pick-date \"3/4/2024 3:30:00 PM\"\n"
                          "wait-until text \"Your call is on Monday, 04 March 2024 at 3:30 PM.\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Plan\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Remember the opening question.\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Who joins the call? Choose everyone who should come.\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Bob Ray\" 5\n"
                          "tap \"Bob Ray\"\n"
                          "tap \"Cy Moss\"\n"
                          "tap \"Accept\"\n"
                          "wait-until text \"How do you follow up afterwards?\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Email\" 5\n"
                          "tap \"Email\"\n"
                          "wait-until text \"Shall I invite Cy Moss?\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Yes\" 5\n"
                          "tap \"Yes\"\n"
                          "wait-until text \"Then send the invitation now.\" 5\n"
                          "tap \"Continue\"\n"
                          "wait-until text \"Send the invitation\" 5\n"
                          "tap \"Send the invitation\"\n"
                          "wait-until text \"Well done! Your plan is saved.\" 5\n"
                          "intents\n"
                          "tap \"Continue\"\n"
                          "wait-until scene Main 10\n"
                          "quit\n");
    RunResult run = RunScript(configFile, script);
    // The server still hands out its recorded requests after the stop, and the checks below rely
    // on that.
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    // Checked besides the exit status, so that an exception which is only printed fails the test
    // too.
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    // The date picker is the app's own page, listed by its place among the app's resources.
    EXPECT_NE(run.output.find("web view resources/date-picker/index.html"), std::string::npos) << run.output;
    // The name field opened with the stored name for editing.
    EXPECT_NE(run.output.find("input AnswerField: \"Development Trainee\""), std::string::npos) << run.output;
    // The share sheet got the filled message: the last invitee, the date and the built link.
    const std::string shared =
        "share \"Hi Cy Moss, let us talk on Monday, 04 March 2024 at 3:30 PM. Join here: "
        "https://survey.invalid/call?n=Cy+Moss&surveyguid=";
    // The expected text breaks off after "surveyguid=", which leaves the id itself open. The name
    // keeps its space in the message but has a plus sign in the link.
    EXPECT_NE(run.output.find(shared), std::string::npos) << run.output;

    // The profile PUT with the edited name, the mission data with the answers, then the message.
    auto puts = RequestsTo(server, "PUT", "/v4/UserProfile/" + user + "/UserProfile");
    // An assertion rather than an expectation, because the next line indexes the first element; a
    // second PUT would fail here as well.
    ASSERT_EQ(puts.size(), 1u);
    auto profile = nlohmann::json::parse(puts[0].body);
    EXPECT_EQ(profile["name"], "Development Trainee Jr");
    auto posts = RequestsTo(server, "POST", "/v3/User/" + user + "/MissionData");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Param("taskId"), "7");
    auto mission = nlohmann::json::parse(posts[0].body);
    // Each answer is stored with a line break after it, even a single one. The date stays as the
    // script picked it, while the conversation and the shared message show it in its long form.
    EXPECT_EQ(mission["meeting_time"], "3/4/2024 3:30:00 PM\n");
    // Both people tapped before "Accept" are kept under one key, in the order of the taps: "Bob
    // Ray", then "Cy Moss".
    EXPECT_EQ(mission["invitee_name"], "Bob Ray\nCy Moss\n");
    // Only the follow-up answer is stored under this key; the later "Yes" and "Send the
    // invitation" must not be added to it.
    EXPECT_EQ(mission["choice"], "Email\n");
    auto messages = RequestsTo(server, "POST", "/v3/User/" + user + "/Message");
    ASSERT_EQ(messages.size(), 1u);
    auto sent = nlohmann::json::parse(messages[0].body);
    // The body is a list, and it holds one entry although two people were invited: the message
    // goes to the last of them, the one the share sheet names.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["Name"], "Cy Moss");
    // A find result of 0 means the message starts with this text; what follows is not compared
    // here.
    EXPECT_EQ(sent[0]["Message"].get<std::string>().find("Hi Cy Moss, let us talk on Monday"), 0u);
}

// Both tasks run in one start of the app, because the second depends on the first: the name typed
// in the introduction is the one the coach greets with. Each task must return to Main before the
// next step of the script can go on.
TEST_F(VoxlaBinary, TheIntroductoryTaskAndTheVirtualCoachTaskEndInMainWithTheirOwnRequests)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    const std::string user = backend->TraineeId();
    std::string configFile = LocalBackendConfig(server, *backend);
    // The introduction opens with its briefing card (it takes a tap once the other card is back in
    // place); the conversation starts at the card's end.
    std::string script =
        Write("intro.txt", "wait-until all 60\n"
                           "play-task 1\n"
                           "wait-until scene RoleplayV4 10\n"
                           "wait-until text \"Your first day\" 15\n"
                           "wait-until text \"Continue\" 5\n"
                           "wait 1\n"
                           "tap \"Continue\"\n"
                           "wait 1\n"
                           "wait-until text \"Continue\" 5\n"
                           "tap \"Continue\"\n"
                           "wait-until text \"Welcome! I am Voxa, your coach.\" 5\n"
                           "tap \"Continue\"\n"
                           "wait-until text \"This card shows what a mission looks like.\" 5\n"
                           "tap \"Continue\"\n"
                           "wait-until text \"What should I call you?\" 5\n"
                           "screen\n"
                           "type 2 \"Ann\"\n"
                           "tap \"Next\"\n"
                           "wait-until text \"Nice to meet you, Ann!\" 5\n"
                           "tap \"Continue\"\n"
                           "wait-until scene Main 10\n"
                           "play-task 140\n"
                           "wait-until scene RoleplayV4 10\n"
                           "wait-until text \"Continue\" 15\n"
                           "tap \"Continue\"\n"
                           "wait-until text \"Hello Ann, how did your calls go?\" 5\n"
                           "tap \"Continue\"\n"
                           "wait-until text \"Well\" 5\n"
                           "tap \"Well\"\n"
                           "wait-until text \"Thank you. Keep going!\" 5\n"
                           "tap \"Continue\"\n"
                           "wait-until scene Main 10\n"
                           "quit\n");
    // One run covers both tasks, so the request counts below are totals for the two together.
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    // The introduction reads its mission data and posts the profile (the coach then greets "Ann");
    // the coach stores a record.
    EXPECT_EQ(RequestsTo(server, "GET", "/v4/User/" + user + "/MissionData/1").size(), 1u);
    // The path has the same form as the call mission's profile write, but here the method is POST,
    // not PUT. Exactly one is expected, so the coach task must not post the profile again.
    auto profiles = RequestsTo(server, "POST", "/v4/UserProfile/" + user + "/UserProfile");
    ASSERT_EQ(profiles.size(), 1u);
    // The typed name arrives with a line break at its end, unlike the name in the call mission's
    // PUT, which has none.
    EXPECT_EQ(nlohmann::json::parse(profiles[0].body)["name"], "Ann\n");
    auto coach = RequestsTo(server, "POST", "/v3/VirtualCoach/" + user);
    ASSERT_EQ(coach.size(), 1u);
    // The parameter is compared as text and carries the number given to "play-task", which ties
    // the record to the coach task and not to the introduction.
    EXPECT_EQ(coach[0].Param("taskId"), "140");
    // The tapped answer "Well" is stored under "mood" with the same closing line break as the
    // mission answers.
    EXPECT_EQ(nlohmann::json::parse(coach[0].body)["mood"], "Well\n");
    // The path part names no trainee or version, so a message posted by either task under such a
    // path would be found and fail the test.
    EXPECT_TRUE(RequestsTo(server, "POST", "/Message").empty());
}
