// A tap that opens a game as the trainee waits for it: the built app, signed in as the foundation
// trainee against a local backend in this process, opens "Foundations One" (its first load done),
// then taps a quiz game's tile on the first episode's page (MultipleChoiceText), or the episode
// card's start of its 3D role-play (RoleplayV3), and waits for the new scene's first control to
// take a touch: its first interactive frame. For the game that is its objective screen's "开始"
// (Go); the role-play's close button "x" takes touches from its opening on, and its first
// "继续" (Continue), after its briefing's end, its interview's fade and the pause before the
// conversation starts, is given too.
// Timed on the app's own clock, from the console's `timing` (app/console/ConsoleTiming): from the
// frame that delivered the tap's release to the first frame that can take a touch on the control
// (the frame after the one in which it came uncovered). The console's listings and its settle
// after the touch are not in the figure, as they were in the row this replaces (which timed from
// the screen listing before the tap to later listings, 668 / 595 ms); its wait is a check before
// each frame that tests the cover of the waited-for label only.
// Each figure is split into the waits the screens keep on purpose, as the app notes them with their
// own lengths (foundation/DesignedWaits: the tile's and the card's pause before the scene load, the
// loading overlay that holds touches back for its fade after every load, the role-play's briefing
// end, interview fade and start pause), the time they cover between the tap and the frame (a wait
// counts when it fired before the frame, and waits side by side count once), and the rest: the
// app's own cost, which includes the frames' pacing (a timer fires in the first frame at or past
// its time). Unlike the row, which holds the whole tap to 250 ms, the goal applies to the
// app's own cost: the waits the screens are designed with alone come to 550 ms (game) and 500 ms
// (role-play).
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

// The tap with the timing record cleared before it, then a wait for each control, then the record.
std::string Timed(const std::string& tap, const std::vector<std::string>& controls)
{
    std::string script = "wait 1.5\ntiming\ntap \"" + tap + "\"\n";
    for (const std::string& control : controls)
        script += "wait-until text \"" + control + "\" 20\n";
    return script + "timing\nquit\n";
}

// A time "… at 12.345 s" or "… from 12.345 s" after `word` in a line of `timing`.
std::optional<double> TimeAfter(std::string_view line, std::string_view word)
{
    const auto at = line.find(word);
    if (at == std::string_view::npos)
        return std::nullopt;
    return std::atof(std::string(line.substr(at + word.size())).c_str());
}

// What `timing` gave for one tap: its release, each control's first touchable frame, the scene's
// arrival and the designed waits.
struct TapTimes {
    struct Wait {
        std::string name;
        double seconds{0}, startedAt{0};
        std::optional<double> firedAt;
    };
    std::optional<double> released, active;
    std::map<std::string, double> held;
    std::vector<Wait> waits;

    // One line of `timing` for a tap on `label`; lines before its release are of earlier taps.
    void Read(std::string_view line, const std::string& label, const std::string& scene)
    {
        if (line.rfind("tap \"" + label + "\" released at ", 0) == 0)
            released = TimeAfter(line, " at ");
        if (!released)
            return;
        if (line.rfind("scene " + scene + " active at ", 0) == 0)
            active = TimeAfter(line, " at ");
        else if (line.rfind("wait-until text \"", 0) == 0) {
            const size_t from = 17;
            const std::string text(line.substr(from, line.find('"', from) - from));
            if (auto at = TimeAfter(line, " held at "))
                held[text] = *at;
        } else if (line.rfind("wait \"", 0) == 0) {
            Wait wait;
            wait.name = std::string(line.substr(6, line.find('"', 6) - 6));
            wait.seconds = std::atof(std::string(line.substr(line.find('"', 6) + 2)).c_str());
            wait.startedAt = TimeAfter(line, " from ").value_or(0);
            wait.firedAt = TimeAfter(line, "fired at ");
            waits.push_back(std::move(wait));
        }
    }

    // The time between the release and `until` that some designed wait on the road covers, each
    // wait taken at its own length from the frame it started in (overlapping waits count once).
    // On the road: fired before `until`; one still running then (the role-play's briefing beside
    // its close button) is not what the control waited for.
    double Designed(double until) const
    {
        std::vector<std::pair<double, double>> spans;
        for (const Wait& wait : waits) {
            if (!wait.firedAt || *wait.firedAt >= until)
                continue;
            const double from = std::max(wait.startedAt, *released);
            const double to = std::min(wait.startedAt + wait.seconds, until);
            if (to > from)
                spans.emplace_back(from, to);
        }
        std::sort(spans.begin(), spans.end());
        double covered = 0, reach = -1e300;
        for (auto [from, to] : spans) {
            from = std::max(from, reach);
            if (to > from)
                covered += to - from;
            reach = std::max(reach, to);
        }
        return covered;
    }
};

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
        std::string what, label, scene;
        // The first control, then any later one to give too, with what to call it.
        std::vector<std::pair<std::string, std::string>> controls;
        std::string script;
    };
    const std::string game = std::string(kToFoundationsOne) +
                             "wait-until text \"集 1\" 20\nwait 0.5\ntap \"集 1\"\n"
                             "wait-until text \"Opening questions\" 20\n";
    // The episode card's start opens the episode's role-play.
    const std::string roleplay = std::string(kToFoundationsOne) + "wait-until text \"开始\" 20\n";
    std::vector<Tap> taps{
        Tap{"game", "Opening questions", "MultipleChoiceText", {{"开始", ""}}, game},
        Tap{"role-play", "开始", "RoleplayV3", {{"x", ""}, {"继续", "its first Continue"}}, roleplay}};
    for (Tap& tap : taps) {
        std::vector<std::string> controls;
        for (const auto& control : tap.controls)
            controls.push_back(control.first);
        tap.script += Timed(tap.label, controls);
        // Per control: the total, the designed waits and the rest; the scene's arrival; each wait
        // as it ran.
        std::map<std::string, std::vector<double>> total, designed, own;
        std::vector<double> active;
        std::map<std::string, std::pair<double, std::vector<double>>> ran;
        std::vector<std::string> waitOrder;
        for (int run = 0; run < runs; ++run) {
            const auto data = session.folder() / ("data" + std::to_string(run));
            TapTimes times;
            bool ok = session.Run(binary, tap.script, data, [&](std::string_view line, auto, pid_t) {
                times.Read(line, tap.label, tap.scene);
            });
            std::filesystem::remove_all(data);
            std::filesystem::remove(data.string() + ".prefs.json");
            if (!ok || !times.released || !times.active || times.held.size() != controls.size()) {
                std::fprintf(stderr, "the %s tap was not timed\n", tap.what.c_str());
                return 1;
            }
            for (const std::string& control : controls) {
                const double until = times.held[control];
                const double covered = times.Designed(until);
                total[control].push_back(until - *times.released);
                designed[control].push_back(covered);
                own[control].push_back(until - *times.released - covered);
            }
            active.push_back(*times.active - *times.released);
            // The waits on the road to the last control: fired before it could take a touch.
            const double last = times.held[controls.back()];
            for (const auto& wait : times.waits) {
                if (!wait.firedAt || *wait.firedAt >= last)
                    continue;
                if (!ran.count(wait.name))
                    waitOrder.push_back(wait.name);
                ran[wait.name].first = wait.seconds;
                ran[wait.name].second.push_back(*wait.firedAt - wait.startedAt);
            }
        }
        auto ms = [](const std::vector<double>& values) { return std::lround(bench::Median(values) * 1000); };
        std::string waits;
        for (const std::string& name : waitOrder)
            waits += (waits.empty() ? "" : ", ") + name + " " +
                     std::to_string(std::lround(ran[name].first * 1000)) + " ms (ran " +
                     std::to_string(ms(ran[name].second)) + ")";
        for (const auto& [control, later] : tap.controls) {
            const std::string what = later.empty() ? "tap to the first interactive frame, " + tap.what
                                                   : "tap to " + later + ", " + tap.what;
            // The goal is for the first interactive frame.
            std::printf("%-58s %ld ms (%smedian of %d runs)   load %.1f\n",
                        (what + ": the app's own").c_str(), ms(own[control]),
                        later.empty() ? "goal <= 250 ms; " : "", runs, bench::LoadAverage());
            std::printf("    the whole tap %ld ms, of it designed waits %ld ms\n", ms(total[control]),
                        ms(designed[control]));
        }
        std::printf("    scene active %ld ms after the release; %s\n", ms(active),
                    waits.empty() ? "no designed wait" : waits.c_str());
    }
    return MainFrames(binary, runs) ? 0 : 1;
}
