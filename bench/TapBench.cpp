// A tap that opens a game as the trainee waits for it: the built app, signed in as the foundation
// trainee against a local backend in this process, opens "Foundations One" (its first load done),
// then taps a quiz game's tile on the first episode's page (MultipleChoiceText), or the episode
// card's start of its 3D role-play (RoleplayV3); timed from the screen listing just before the tap
// to the listing once the scene is active, and to the listing once its first control ("开始" Go,
// "继续" Continue) takes a touch: its first interactive frame. No reference; the goal is at most
// 250 ms to the first interactive frame.
// Usage: bench_TapBench [runs] [binary]   (default 3 runs, the app built beside it)
#include "AppSession.h"

namespace {

const char* const kToFoundationsOne = "wait-until essential 60\n"
                                      "wait 2\n"
                                      "tap \"培训\"\n"
                                      "wait-until text \"Foundations One\" 20\n"
                                      "wait 1\n"
                                      "tap \"Foundations One\"\n"
                                      "wait-until all 60\n";

// The tap after a screen listing; a listing once the scene is active, and another once its first
// control shows.
std::string Timed(const std::string& tap, const std::string& scene, const std::string& control)
{
    return "wait 1.5\nscreen\ntap \"" + tap + "\"\nwait-until scene " + scene +
           " 20\nscreen\nwait-until text \"" + control + "\" 20\nscreen\nquit\n";
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string binary = argc > 2 ? argv[2] : VOXLA_APP_BINARY;
    bench::AppSession session("dev-trainee-zh");
    struct Tap {
        std::string what, script, scene;
    };
    const std::string game = std::string(kToFoundationsOne) +
                             "wait-until text \"集 1\" 20\nwait 0.5\ntap \"集 1\"\n"
                             "wait-until text \"Opening questions\" 20\n" +
                             Timed("Opening questions", "MultipleChoiceText", "开始");
    // The episode card's start opens the episode's role-play.
    const std::string roleplay = std::string(kToFoundationsOne) + "wait-until text \"开始\" 20\n" +
                                 Timed("开始", "RoleplayV3", "继续");
    for (const Tap& tap :
         {Tap{"game", game, "MultipleChoiceText"}, Tap{"role-play", roleplay, "RoleplayV3"}}) {
        std::vector<double> active, interactive;
        for (int run = 0; run < runs; ++run) {
            const auto data = session.folder() / ("data" + std::to_string(run));
            bench::AppSession::Clock::time_point before{};
            std::vector<double> marks;
            bool ok = session.Run(binary, tap.script, data, [&](std::string_view line, auto at, pid_t) {
                if (line == "scene Main")
                    before = at;
                else if (line == "scene " + tap.scene && before != bench::AppSession::Clock::time_point{})
                    marks.push_back(std::chrono::duration<double>(at - before).count());
            });
            std::filesystem::remove_all(data);
            std::filesystem::remove(data.string() + ".prefs.json");
            if (!ok || marks.size() != 2)
                return 1;
            active.push_back(marks[0]);
            interactive.push_back(marks[1]);
        }
        std::printf(
            "%-58s %.0f ms, the scene active at %.0f ms (median of %d runs; goal <= 250 ms)   load %.1f\n",
            ("tap to the first interactive frame, " + tap.what).c_str(), bench::Median(interactive) * 1000,
            bench::Median(active) * 1000, runs, bench::LoadAverage());
    }
    return 0;
}
