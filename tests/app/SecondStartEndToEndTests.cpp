// A second start of the built app on the data folder of a first: what the cache holds is not
// downloaded again.
#include "tests/app/VoxlaBinaryTest.h"

#include <set>

namespace {

// The pilot trainee's journey through the screens that fetch pictures, archives and media: a
// mission conversation and back (Main is made again with the cache in place), a task page from a
// mission card, the five-missions grid, the notes, the knowledge base, badges and performance.
const std::string kJourney = "wait-until all 60\n"
                             "wait 1\n"
                             "open ActionLearning\n"
                             "wait-until text \"Store visits\" 10\n"
                             "tap \"Coaching on the job\"\n"
                             "wait-until text \"Lead a call\" 20\n"
                             "wait 1\n"
                             "tap \"Play\"\n"
                             "wait-until scene RoleplayV4 10\n"
                             "wait-until text \"x\" 10\n"
                             "tap \"x\"\n"
                             "tap \"Quit\"\n"
                             "wait-until scene Main 10\n"
                             "wait-until text \"Lead a call\" 20\n"
                             "wait 1\n"
                             "tap \"Training\"\n"
                             "wait-until text \"Season One\" 20\n"
                             "wait 1\n"
                             "tap \"4\"\n"
                             "wait-until text \"Follow ups\" 5\n"
                             "wait 1\n"
                             "tap \"Details\"\n"
                             "wait-until text \"What to do in: Send a summary\" 5\n"
                             "wait 1\n"
                             "tap \"Play\"\n"
                             "wait-until text \"Task 3: your answer\" 10\n"
                             "wait 1\n"
                             "back\n"
                             "wait 2\n"
                             "open MissionFTX\n"
                             "wait-until text \"2.Follow ups\" 20\n"
                             "wait 1\n"
                             "open Notes\n"
                             "wait 3\n"
                             "open AskVoxla\n"
                             "wait 3\n"
                             "open Badges\n"
                             "wait 3\n"
                             "open Performance\n"
                             "wait 3\n";
// The module's guidelines and a guideline's PDF, which the first start never opened.
const std::string kGuidelines = "open Guidelines\n"
                                "wait-until text \"Opening guide\" 10\n"
                                "tap \"Opening guide\"\n"
                                "wait-until text \"Close\" 10\n"
                                "wait 0.6\n"
                                "back\n"
                                "wait 0.5\n";

bool IsApiOrSignIn(const std::string& path)
{
    for (const char* prefix :
         {"/v1/", "/v2/", "/v3/", "/v4/", "/oauth/", "/userinfo", "/authorize", "/NetworkHelper/"})
        if (path.starts_with(prefix))
            return true;
    return false;
}

// The pictures, archives and media fetched: every GET that is no backend call or sign-in step,
// but the badge pictures, which the badge catalogue fetches again at each start (at 256 by 256).
std::multiset<std::string> Media(const std::vector<devserver::Request>& requests)
{
    std::multiset<std::string> media;
    for (const auto& request : requests)
        if (request.method == "GET" && !IsApiOrSignIn(request.path) &&
            request.query.find("w=256&h=256") == std::string::npos)
            media.insert(request.target);
    return media;
}

} // namespace

TEST_F(VoxlaBinary, ASecondStartDownloadsNoPictureArchiveOrMediumTheFirstLeftInTheCache)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    auto run = [&](const std::string& name, const std::string& script) {
        return RunScript(configFile, Write(name, script + "quit\n"));
    };

    RunResult first = run("first.txt", kJourney);
    ASSERT_EQ(first.status, 0) << first.output;
    const auto held = Media(server.Requests());
    // The journey reached what it is meant to fill the cache with; the guideline thumbnail came
    // when Main was made again after the conversation.
    for (const char* medium : {"/content/en-US/S1-combined.zip", "/content/en-US/tasks.zip",
                               "/sp/thumb1/h13/opening.png", "/pages/task3.zip"})
        EXPECT_TRUE(held.contains(medium)) << medium;
    server.ClearRequests();

    RunResult second = run("second.txt", kJourney + kGuidelines);
    server.Stop();
    ASSERT_EQ(second.status, 0) << second.output;
    std::vector<std::string> again;
    for (const auto& medium : Media(server.Requests()))
        if (held.contains(medium))
            again.push_back(medium);
    EXPECT_TRUE(again.empty()) << "fetched again: " << testing::PrintToString(again);
    EXPECT_EQ(server.Requests("GET", "/sp/pdf1/h12/opening.pdf").size(), 1u) << "the guideline opened";
}
