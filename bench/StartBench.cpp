// Start-up: the time from the process start to the first Main screen of the built `voxla` binary
// against its embedded backend, cold (a fresh data folder: sign-in and the whole first load) and
// warm (the same folder again: the cache is there), in turn over several pairs.
// Usage: bench_StartBench [pairs] [binary]   (default 7 pairs, the app built beside it; another
// build's binary compares two versions)
#include "BenchSupport.h"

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
double UntilMain(const std::string& binary, const fs::path& dataFolder, const fs::path& script)
{
    const std::string command = "env -u VOXLA_OAUTH_CLIENT_ID -u VOXLA_OAUTH_CLIENT_SECRET '" + binary +
                                "' --data-dir '" + dataFolder.string() + "' --script '" + script.string() +
                                "' 2>&1";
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

    std::vector<double> cold, warm;
    for (int i = 0; i < pairs; ++i) {
        const fs::path data = folder / ("data" + std::to_string(i));
        double first = UntilMain(binary, data, script);
        double second = UntilMain(binary, data, script);
        fs::remove_all(data);
        fs::remove(data.string() + ".prefs.json");
        if (first < 0 || second < 0) {
            fs::remove_all(folder);
            return 1;
        }
        cold.push_back(first);
        warm.push_back(second);
    }
    fs::remove_all(folder);
    std::printf("%-58s cold %9.1f ms   warm %9.1f ms   (%d pairs)\n", "start to the first Main screen",
                bench::Median(cold) * 1000, bench::Median(warm) * 1000, pairs);
    return 0;
}
