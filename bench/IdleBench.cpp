// Idle on Main: the CPU the built app takes while it shows the Main screen and nothing happens,
// as a share of one core, over ten seconds after the first load has settled, against a local
// backend in this process. Gives the main thread's share and the whole process's (every thread),
// from the scheduler's counts. No reference; the goal is at most 0.5 % of a core.
// Usage: bench_IdleBench [runs] [binary]   (default 3 runs, the app built beside it)
#include "AppSession.h"

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string binary = argc > 2 ? argv[2] : VOXLA_APP_BINARY;
    const double seconds = 10;
    bench::AppSession session;
    // A screen listing marks each end of the quiet span.
    const std::string script = "wait-until scene Main 60\nwait-until essential 60\nwait 3\nscreen\nwait " +
                               std::to_string(seconds) + "\nscreen\nquit\n";
    std::vector<double> mainShares, processShares;
    for (int run = 0; run < runs; ++run) {
        const auto data = session.folder() / ("data" + std::to_string(run));
        int marks = 0;
        double mainCpu = 0, processCpu = 0;
        bench::AppSession::Clock::time_point start;
        double wall = 0;
        bool ok = session.Run(binary, script, data, [&](std::string_view line, auto at, pid_t pid) {
            if (line != "scene Main")
                return;
            if (marks == 0) {
                start = at;
                mainCpu = -bench::ProcessCpuSeconds(pid, true);
                processCpu = -bench::ProcessCpuSeconds(pid, false);
            } else if (marks == 1) {
                wall = std::chrono::duration<double>(at - start).count();
                mainCpu += bench::ProcessCpuSeconds(pid, true);
                processCpu += bench::ProcessCpuSeconds(pid, false);
            }
            ++marks;
        });
        std::filesystem::remove_all(data);
        std::filesystem::remove(data.string() + ".prefs.json");
        if (!ok || marks < 2)
            return 1;
        mainShares.push_back(mainCpu / wall);
        processShares.push_back(processCpu / wall);
    }
    std::printf("%-58s main thread %.2f %%   whole process %.2f %%   (median of %d runs; goal <= 0.5 %%)   "
                "load %.1f\n",
                "idle on Main, share of a core", bench::Median(mainShares) * 100,
                bench::Median(processShares) * 100, runs, bench::LoadAverage());
    return 0;
}
