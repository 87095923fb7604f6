// The shell's parts in the running app: the connection watch and its no-connection popup.
#include "tests/app/VoxlaBinaryTest.h"

namespace {

// The output from the last "screen" command on.
std::string LastScreen(const std::string& output)
{
    auto at = output.rfind("scene ");
    return at == std::string::npos ? std::string{} : output.substr(at);
}

} // namespace

TEST_F(VoxlaBinary, TheNoConnectionPopupShowsWhenTheBackendStopsAnsweringAndItsRetryProbesAgain)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    // The first probe of the running app gets no answer: the connection closes mid-way.
    server.InjectFault("GET", "/NetworkHelper/ping", devserver::Fault{.dropAfterBytes = 0, .times = 1});
    std::string configFile = LocalBackendConfig(server, *backend);
    const std::string message = "No Internet connection. Check your connection, then retry.";
    std::string script = Write("connection.txt", "wait-until all 60\n"
                                                 "wait-until text \"" +
                                                     message +
                                                     "\" 20\n"
                                                     "screen\n"
                                                     "tap \"Retry\"\n"
                                                     "wait 2\n"
                                                     "screen\n");
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    std::string shown = run.output.substr(0, run.output.rfind("scene "));
    EXPECT_NE(shown.find(message), std::string::npos) << run.output;
    EXPECT_EQ(LastScreen(run.output).find(message), std::string::npos) << "hidden once the backend answers\n"
                                                                       << run.output;
    EXPECT_GE(server.Requests("GET", "/NetworkHelper/ping").size(), 2u);
}
