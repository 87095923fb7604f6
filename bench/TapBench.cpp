// A tap that opens a game as the trainee waits for it: the built app, signed in as the foundation
// trainee against a local backend in this process, opens "Foundations One" (its first load done),
// then taps a quiz game's tile on the first episode's page (MultipleChoiceText), or the episode
// card's start of its 3D role-play (RoleplayV3); timed from the screen listing just before the tap
// to the listing once the scene is active, and to the listing once its first control takes a
// touch: its first interactive frame. For the game that is its objective screen's "开始" (Go). The
// role-play's header and its close button "x" take touches from its opening on, while its
// briefing pans and the interview fades in (0.25 s, 0.5 s and 0.5 s more by design) before the
// conversation's first "继续" (Continue), which is timed too. No reference; the goal is at most
// 250 ms to the first interactive frame.
// Then the longest frames, from the console's `frames` (the app's own frame record): that of the
// cold first load (a fresh data folder, from the start to Main shown with the essential data, 2 s
// on), and that of each tap on Main (the pilot trainee: each button of the navigation bar, and the
// training header's menu to the more-packages screen and its "My programmes"), from just before
// the tap to 1.5 s after it: the median and the worst of the runs. The goal is at most 50 ms for
// every one.
// Usage: bench_TapBench [runs] [binary]   (default 3 runs, the app built beside it)
#include "AppSession.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

const char* const kToFoundationsOne = "wait-until essential 60\n"
                                      "wait 2\n"
                                      "tap \"培训\"\n"
                                      "wait-until text \"Foundations One\" 20\n"
                                      "wait 1\n"
                                      "tap \"Foundations One\"\n"
                                      "wait-until all 60\n";

// The tap after a screen listing; a listing once the scene is active, and another once each of
// its controls shows.
std::string Timed(const std::string& tap, const std::string& scene, const std::vector<std::string>& controls)
{
    std::string script = "wait 1.5\nscreen\ntap \"" + tap + "\"\nwait-until scene " + scene + " 20\nscreen\n";
    for (const std::string& control : controls)
        script += "wait-until text \"" + control + "\" 20\nscreen\n";
    return script + "quit\n";
}

// The longest frame of a `frames` line ("frames 212 longest 18.4 ms"), in seconds; none for
// another line.
std::optional<double> Longest(std::string_view line)
{
    const auto at = line.find(" longest ");
    if (line.rfind("frames ", 0) != 0 || at == std::string_view::npos)
        return std::nullopt;
    return std::atof(std::string(line.substr(at + 9)).c_str()) / 1000;
}

// The buttons of Main's navigation bar, from a screen listing: `[N] button "Label"` lines below
// the "NavigationBar" line, as deep as it or deeper.
std::vector<std::string> NavigationButtons(const std::string& listing)
{
    std::vector<std::string> labels;
    size_t depth = std::string::npos;
    size_t start = 0;
    while (start < listing.size()) {
        const size_t end = std::min(listing.find('\n', start), listing.size());
        const std::string_view line(listing.data() + start, end - start);
        start = end + 1;
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos)
            continue;
        if (line.substr(indent) == "NavigationBar") {
            depth = indent;
            continue;
        }
        if (depth == std::string::npos)
            continue;
        if (indent <= depth)
            break;
        const auto button = line.find("] button \"");
        if (button == std::string_view::npos)
            continue;
        const auto from = button + 10;
        labels.emplace_back(line.substr(from, line.find('"', from) - from));
    }
    return labels;
}

// The longest frames of the cold first load and of each tap on Main, with the pilot trainee:
// medians over `runs` fresh starts. False when the app did not end well.
bool MainFrames(const std::string& binary, int runs)
{
    bench::AppSession session;
    const std::string loaded = "wait-until scene Main 60\nwait-until essential 60\nwait 2\n";
    std::string listing;
    {
        const auto data = session.folder() / "listing";
        bool ok = session.Run(binary, loaded + "screen\nquit\n", data,
                              [&](std::string_view line, auto, pid_t) { listing.append(line).append("\n"); });
        std::filesystem::remove_all(data);
        std::filesystem::remove(data.string() + ".prefs.json");
        if (!ok)
            return false;
    }
    // Each tap: the record cleared just before it, read 1.5 s after it.
    std::vector<std::string> taps;
    std::string script = loaded + "frames\nwait-until all 60\n";
    auto tap = [&](const std::string& label, const std::string& then) {
        taps.push_back(label);
        script += "frames\ntap \"" + label + "\"\nwait 1.5\nframes\n" + then;
    };
    for (const std::string& label : NavigationButtons(listing))
        tap(label, "");
    tap("Training", "wait-until text \"Menu\" 10\n");
    tap("Menu", "wait-until text \"My programmes\" 10\n");
    tap("My programmes", "");
    script += "quit\n";

    std::vector<double> cold;
    std::map<size_t, std::vector<double>> byTap;
    for (int run = 0; run < runs; ++run) {
        const auto data = session.folder() / ("frames" + std::to_string(run));
        std::vector<double> longest;
        bool ok = session.Run(binary, script, data, [&](std::string_view line, auto, pid_t) {
            if (auto seconds = Longest(line))
                longest.push_back(*seconds);
        });
        std::filesystem::remove_all(data);
        std::filesystem::remove(data.string() + ".prefs.json");
        // The cold load's record, then per tap the cleared one and the tap's own.
        if (!ok || longest.size() != 1 + 2 * taps.size())
            return false;
        cold.push_back(longest[0]);
        for (size_t i = 0; i < taps.size(); ++i)
            byTap[i].push_back(longest[2 + 2 * i]);
    }
    // The goal holds for every frame, so the worst run is given beside the median.
    auto row = [&](const std::string& what, const std::vector<double>& longest) {
        std::printf("%-58s %.1f ms, worst %.1f ms (median of %d runs; goal <= 50 ms)   load %.1f\n",
                    what.c_str(), bench::Median(longest) * 1000,
                    *std::max_element(longest.begin(), longest.end()) * 1000, runs, bench::LoadAverage());
    };
    row("longest frame of the cold first load", cold);
    for (size_t i = 0; i < taps.size(); ++i)
        row("longest frame of the tap on Main's \"" + taps[i] + "\"", byTap[i]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string binary = argc > 2 ? argv[2] : VOXLA_APP_BINARY;
    bench::AppSession session("dev-trainee-zh");
    struct Tap {
        std::string what, script, scene;
        // Past the first interactive frame: what the last listing marks.
        std::string later;
    };
    const std::string game = std::string(kToFoundationsOne) +
                             "wait-until text \"集 1\" 20\nwait 0.5\ntap \"集 1\"\n"
                             "wait-until text \"Opening questions\" 20\n" +
                             Timed("Opening questions", "MultipleChoiceText", {"开始"});
    // The episode card's start opens the episode's role-play.
    const std::string roleplay = std::string(kToFoundationsOne) + "wait-until text \"开始\" 20\n" +
                                 Timed("开始", "RoleplayV3", {"x", "继续"});
    for (const Tap& tap : {Tap{"game", game, "MultipleChoiceText", ""},
                           Tap{"role-play", roleplay, "RoleplayV3", "its first Continue"}}) {
        const size_t expected = tap.later.empty() ? 2 : 3;
        std::vector<double> active, interactive, later;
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
            if (!ok || marks.size() != expected)
                return 1;
            active.push_back(marks[0]);
            interactive.push_back(marks[1]);
            if (expected == 3)
                later.push_back(marks[2]);
        }
        const std::string also = tap.later.empty()
                                     ? std::string()
                                     : ", " + tap.later + " at " +
                                           std::to_string(std::lround(bench::Median(later) * 1000)) + " ms";
        std::printf(
            "%-58s %.0f ms, the scene active at %.0f ms%s (median of %d runs; goal <= 250 ms)   load %.1f\n",
            ("tap to the first interactive frame, " + tap.what).c_str(), bench::Median(interactive) * 1000,
            bench::Median(active) * 1000, also.c_str(), runs, bench::LoadAverage());
    }
    return MainFrames(binary, runs) ? 0 : 1;
}
