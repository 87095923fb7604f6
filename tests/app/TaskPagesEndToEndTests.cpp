// The mission task pages through the device console, as the pilot trainee uses them.
#include "tests/app/FollowUpsScript.h"
#include "tests/app/VoxlaBinaryTest.h"

namespace {

// The `page` listing that starts with the line `from`: the lines indented below it.
std::string Listing(const std::string& output, const std::string& from)
{
    // The first match anywhere in a line counts, so the listing starts at `from` itself and drops
    // whatever stands before it on that line. A page listed twice gives its first listing.
    auto at = output.find(from);
    // No match gives an empty listing, so a caller's check fails on the missing text and nothing
    // is thrown.
    if (at == std::string::npos)
        return {};
    std::string listing;
    while (at != std::string::npos && at < output.size()) {
        const auto end = output.find('\n', at);
        // The newline stays in the line: with `at` 10 and the newline at 14, five characters are
        // taken. A last line without a newline runs to the end of the output.
        const std::string line =
            output.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        // The first line is the unindented heading and passes because the listing is still empty;
        // after it, a line without two leading spaces belongs to something else.
        if (!listing.empty() && !line.starts_with("  "))
            break;
        listing += line;
        // npos is kept as it is, since adding one would wrap it to 0 and read the output from the
        // start again.
        at = end == std::string::npos ? end : end + 1;
    }
    return listing;
}

} // namespace

// One play covers both pages: the script opens the task-3 page, sends its result and closes it,
// then opens the meeting planner and leaves it with `back`. The checks afterwards read two
// sources, the text the app printed and the requests recorded by the server in this process.
TEST_F(VoxlaBinary, ThePilotTraineeDoesATaskThreePageAndOpensTheMeetingPlannerFromTheMissionDetail)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    const std::string user = backend->TraineeId();
    // Module 10's second mission has two tasks done; its third is a task-3 page, its fourth a
    // meeting planner.
    std::string script = Write("pages.txt", "wait-until all 60\n"
                                            "wait 1\n"
                                            "tap \"Training\"\n"
                                            "wait-until text \"Season One\" 10\n"
                                            "wait 2\n" +
                                                std::string(kCarouselToFollowUpsDetails) +
                                                "tap \"Play\"\n"
                                                "wait-until text \"Task 3: your answer\" 10\n"
                                                "wait 1\n"
                                                "page\n"
                                                "page send mission2-task3-done '{\"answer\": 1}'\n"
                                                "wait 1\n"
                                                "log 60\n"
                                                "page send task-close\n"
                                                "wait-until text \"What to do in: Plan the next visit\" 10\n"
                                                "wait 1\n"
                                                "screen\n"
                                                "tap \"Play\"\n"
                                                "wait-until text \"Plan your meeting\" 10\n"
                                                "wait 1\n"
                                                "page\n"
                                                "back\n"
                                                "wait 1\n"
                                                "screen\n"
                                                "page\n"
                                                "quit\n");
    // The call returns only when the app has exited, and the server has to answer until then, so
    // it is stopped afterwards.
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    // The page, its package folder below the data folder, and the two calls answered "0".
    const std::string page = Listing(run.output, "web view Web/task3/index.html \"");
    // The text given to `Listing` ends with the title's opening quote, so the quoted title matches
    // from that character on. The message is the whole output because the listing is empty when
    // the page is missing.
    EXPECT_NE(page.find("\"Task 3: your answer\""), std::string::npos) << run.output;
    EXPECT_NE(page.find("call window.Kivra.Mission2Task3() -> 0"), std::string::npos) << page;
    EXPECT_NE(page.find("call window.I18n.setLang('en-US') -> 0"), std::string::npos) << page;
    // The script sends the answer with a space after the colon and the listing shows it without;
    // the posted body below keeps the space.
    EXPECT_NE(page.find("message mission2-task3-done '{\"answer\":1}'"), std::string::npos) << page;

    // The result was posted as it came; the task is completed and the carousel shows the next one.
    const auto posts = server.Requests("POST", "/v3/User/" + user + "/MissionData");
    // An empty list must stop the test before `posts[0]` is read.
    ASSERT_GE(posts.size(), 1u);
    // The requests are looked up by path alone, while the recorded target keeps the query with the
    // task's id.
    EXPECT_EQ(posts[0].target, "/v3/User/" + user + "/MissionData?taskId=14");
    EXPECT_EQ(posts[0].body, "{\"answer\": 1}");
    EXPECT_NE(run.output.find("Post mission response:"), std::string::npos) << run.output;
    // The line break and the exact indent tie "Done" to this task; the word under another title
    // would not match.
    EXPECT_NE(run.output.find("\"Send a summary\"\n                  \"Done\""), std::string::npos)
        << run.output;

    // The meeting planner starts with the profile and the task's mission data.
    const std::string planner = Listing(run.output, "web view Web/meeting/index.html \"");
    EXPECT_NE(planner.find("call window.Kivra.Mission2Task4({\"userProfile\":{"), std::string::npos)
        << run.output;
    EXPECT_NE(planner.find("\"missionData\":{"), std::string::npos) << planner;
    EXPECT_NE(planner.find("-> 0"), std::string::npos) << planner;

    // Back closed the page.
    const auto last = run.output.rfind("no web page");
    EXPECT_NE(last, std::string::npos) << run.output;
}

TEST_F(VoxlaBinary, ATaskPageThatCannotBeDownloadedSaysSoAndTheBackKeyLeadsBackToTheMissionDetail)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    // The fault is used up by one request: the first Play gets the 503 and the popup, the second
    // gets the archive. That makes the two requests counted at the end and shows that a failed
    // download is tried anew.
    server.InjectFault("GET", "/pages/task3.zip", devserver::Fault{.status = 503, .times = 1});
    std::string script = Write("failed.txt", "wait-until all 60\n"
                                             "wait 1\n"
                                             "tap \"Training\"\n"
                                             "wait-until text \"Season One\" 10\n"
                                             "wait 2\n"
                                             "tap \"4\"\n"
                                             "wait-until text \"Follow ups\" 5\n"
                                             "wait 1\n"
                                             "tap \"Details\"\n"
                                             "wait-until text \"What to do in: Send a summary\" 5\n"
                                             "wait 1\n"
                                             "tap \"Play\"\n"
                                             "wait-until text \"Close\" 10\n"
                                             "screen\n"
                                             "back\n"
                                             "wait 1\n"
                                             "screen\n"
                                             "tap \"Play\"\n"
                                             "wait-until text \"Task 3: your answer\" 10\n"
                                             "quit\n");
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;

    // The popup says what failed and offers both ways.
    const auto shown = run.output.find("TaskPageFailurePopup");
    ASSERT_NE(shown, std::string::npos) << run.output;
    // The popup is cut out up to the next "scene Main". Without a later one the length becomes
    // huge and `substr` stops at the end of the output.
    const std::string popup = run.output.substr(shown, run.output.find("scene Main", shown) - shown);
    EXPECT_NE(popup.find("\"The task page could not be downloaded. Check your connection and retry.\""),
              std::string::npos)
        << popup;
    EXPECT_NE(popup.find("button \"Retry\""), std::string::npos) << popup;
    EXPECT_NE(popup.find("button \"Close\""), std::string::npos) << popup;
    // Back: the popup is gone and the mission detail is there again, its task still to play.
    const std::string after = run.output.substr(run.output.rfind("scene Main"));
    // The script asks for no dump after the second Play, so the last "scene Main" is from the one
    // taken after `back`.
    EXPECT_EQ(after.find("TaskPageFailurePopup"), std::string::npos) << after;
    EXPECT_NE(after.find("\"What to do in: Send a summary\""), std::string::npos) << after;
    EXPECT_EQ(server.Requests("GET", "/pages/task3.zip").size(), 2u);
}
