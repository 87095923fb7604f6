// Start-up: the time from the process start to the first Main screen of the built `voxla` binary
// against its embedded backend, cold (a fresh data folder: sign-in and the whole first load) and
// warm (the same folder again: the cache is there), in turn over several pairs. Then the same
// against a backend that already runs (this process serves the sample world), which leaves out
// the time the embedded backend takes to make its world: the app's own start.
// Usage: bench_StartBench [pairs] [binary]   (default 7 pairs, the app built beside it; another
// build's binary compares two versions)
#include "BenchSupport.h"
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Seconds from the start of the process until the console prints the Main scene, or a negative
// value when it never does.
double UntilMain(const std::string& binary, const fs::path& dataFolder, const fs::path& script,
                 const std::string& extra = {})
{
    const std::string command = "env -u VOXLA_OAUTH_CLIENT_ID -u VOXLA_OAUTH_CLIENT_SECRET -u "
                                "VOXLA_ARCHIVE_PASSWORD '" +
                                binary + "' --data-dir '" + dataFolder.string() + "' --script '" +
                                script.string() + "' " + extra + " 2>&1";
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double seconds = -1;
    std::string output;
    std::array<char, 4096> line{};
    while (std::fgets(line.data(), line.size(), pipe)) {
        if (seconds < 0 && std::string_view{line.data()} == "scene Main\n")
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (output.size() < 16384)
            output += line.data();
    }
    const int status = ::pclose(pipe);
    if (seconds < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the start did not reach Main:\n%s\n", output.c_str());
        return -1;
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
    const std::string binary = argc > 2 ? argv[2] : VOXLA_APP_BINARY;
    const fs::path folder = fs::temp_directory_path() / ("voxla-start-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path script = folder / "main.txt";
    std::ofstream(script) << "wait-until scene Main 60\nscreen\nquit\n";

    // Cold and warm starts in turn; false when one did not reach Main.
    auto starts = [&](const std::string& name, const std::string& extra) {
        std::vector<double> cold, warm;
        for (int i = 0; i < pairs; ++i) {
            const fs::path data = folder / ("data" + std::to_string(i));
            double first = UntilMain(binary, data, script, extra);
            double second = UntilMain(binary, data, script, extra);
            fs::remove_all(data);
            fs::remove(data.string() + ".prefs.json");
            if (first < 0 || second < 0)
                return false;
            cold.push_back(first);
            warm.push_back(second);
        }
        std::printf("%-58s cold %9.1f ms   warm %9.1f ms   (%d pairs)\n", name.c_str(),
                    bench::Median(cold) * 1000, bench::Median(warm) * 1000, pairs);
        return true;
    };
    bool ok = starts("start to the first Main screen", "");
    if (ok) {
        devserver::DevServer server;
        devserver::LocalBackend::Options options;
        auto backend = devserver::LocalBackend::Serve(server, 0, options);
        const std::string base = server.BaseUrl();
        const fs::path config = folder / "config.json";
        nlohmann::json endpoint = {
            {"_auth0Domain", base},
            {"_loginUri", base + "authorize?response_type=code&client_id=" + options.identity.clientId +
                              "&redirect_uri=voxla://auth/callback&audience=" + base +
                              "&scope=openid profile email offline_access"},
            {"_redirectUri", "voxla://auth/callback"},
            {"EN_APIDomain", base},
            {"ZH_APIDomain", base}};
        nlohmann::json settings = {{"clientId", options.identity.clientId},
                                   {"clientSecret", options.identity.clientSecret},
                                   {"archivePassword", options.archivePassword}};
        std::ofstream(config) << nlohmann::json{{"endpoint", endpoint}, {"settings", settings}}.dump(2);
        ok = starts("the same against a backend already running", "--config '" + config.string() + "'");
        server.Stop();
    }
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
