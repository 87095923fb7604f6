// Start-up: the time from the process start to the first Main screen of the built `voxla` binary
// against its embedded backend, cold (a fresh data folder: sign-in and the whole first load) and
// warm (the same folder again: the cache is there), in turn over several pairs. Then the same
// against a backend that already runs (this process serves the sample world), which leaves out
// the time the embedded backend takes to make its world: the app's own start.
// Usage: bench_StartBench [pairs] [binary]   (default 7 pairs, the app built beside it; another
// build's binary compares two versions)
#include "AppSession.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Seconds from the start of the process until the console prints the Main scene, or a negative
// value when it never does.
double UntilMain(bench::AppSession& session, const std::string& binary, const fs::path& data,
                 bool againstBackend)
{
    double seconds = -1;
    bool ok = session.Run(
        binary, "wait-until scene Main 60\nscreen\nquit\n", data,
        [&](std::string_view line, auto at, pid_t) {
            if (seconds < 0 && line == "scene Main")
                seconds = std::chrono::duration<double>(at - session.started()).count();
        },
        againstBackend);
    if (ok && seconds < 0)
        std::fprintf(stderr, "the start did not reach Main\n");
    return ok ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
    const std::string binary = argc > 2 ? argv[2] : VOXLA_APP_BINARY;
    bench::AppSession session;

    // Cold and warm starts in turn; false when one did not reach Main.
    auto starts = [&](const std::string& name, bool againstBackend) {
        std::vector<double> cold, warm;
        for (int i = 0; i < pairs; ++i) {
            const fs::path data = session.folder() / ("data" + std::to_string(i));
            double first = UntilMain(session, binary, data, againstBackend);
            double second = UntilMain(session, binary, data, againstBackend);
            fs::remove_all(data);
            fs::remove(data.string() + ".prefs.json");
            if (first < 0 || second < 0)
                return false;
            cold.push_back(first);
            warm.push_back(second);
        }
        std::printf("%-58s cold %9.1f ms   warm %9.1f ms   (%d pairs)   load %.1f\n", name.c_str(),
                    bench::Median(cold) * 1000, bench::Median(warm) * 1000, pairs, bench::LoadAverage());
        return true;
    };
    bool ok = starts("start to the first Main screen", false) &&
              starts("the same against a backend already running", true);
    return ok ? 0 : 1;
}
