// Drawing screens into the 1080 x 1920 frame buffer: a full draw of Main, a quiz question, a quiz
// result, the badges screen and the notes list, and the redraw after one small change (a toggle
// flipped on Main, one step of the question's count-down bar). Each screen is reached through the
// real session against the local backend, as the tests reach it; then only drawing is timed.
// Prints the median and the slowest of the runs, and the resident memory that drawing Main added
// (the frame buffer, the frame texture, the converted pictures and the glyph cache).
#include "bench/BenchSupport.h"
#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Toggle.h"
#include "minigames/MinigameTags.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/minigames/QuizGameWorld.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 41;

struct Figures {
    double median{0};
    double slowest{0};
};

Figures Time(const std::function<void()>& prepare, const std::function<void()>& draw)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        runs.push_back(bench::Seconds(draw));
    }
    const double slowest = *std::max_element(runs.begin(), runs.end());
    return {bench::Median(runs), slowest};
}

void Report(const std::string& what, const Figures& f, double goalMs)
{
    std::printf("%-44s median %6.2f ms   slowest %6.2f ms   goal %5.1f ms   %s\n", what.c_str(),
                f.median * 1000, f.slowest * 1000, goalMs, f.median * 1000 <= goalMs ? "met" : "MISSED");
    std::fflush(stdout);
}

void FullDraw(const std::string& screen, double goalMs)
{
    auto& renderer = engine::Renderer::Current();
    Report("full draw: " + screen, Time([&] { renderer.Invalidate(); }, [&] { renderer.Frame(); }), goalMs);
}

// Flips to and fro, so that every timed redraw follows one change.
void SmallChange(const std::string& what, const std::function<void()>& change, double goalMs)
{
    auto& renderer = engine::Renderer::Current();
    renderer.Frame();
    Report("small change: " + what, Time(change, [&] { renderer.Frame(); }), goalMs);
}

nlohmann::json Questions()
{
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        out.push_back(
            {{"ContentfulId", "q" + std::to_string(i)},
             {"Question", "What do you say when the customer asks about the price of the plan?"},
             {"CorrectResponse", {{"Answer", "Ask what matters most to them"}, {"Feedback", "Listen"}}},
             {"Responses", {"Name the price at once", "Offer a discount", "Change the subject"}}});
    return out;
}

void Open(training_test::TrainingWorld& world, const char* panel)
{
    world.Navigation()->OpenPanel(panel);
    world.Settle(60);
}

} // namespace

int main()
{
    // The screens' own log lines would crowd the figures; the test driver still captures them.
    engine::Logger::Instance().SetConsoleEnabled(false);
    double renderer = 0;
    {
        quiz_test::QuizGameWorld world("MultipleChoiceText", "MultipleChoiceText", Questions());
        auto* training = world.RunToTraining();
        if (!training) {
            std::fprintf(stderr, "Main did not open\n");
            return 1;
        }
        bench::ResetPeakMemory();
        const double built = bench::CurrentMemoryMiB();
        FullDraw("Main", 8);
        auto toggles = engine::FindObjectsOfType<engine::Toggle>();
        if (!toggles.empty()) {
            engine::Toggle* toggle = toggles.front();
            SmallChange(
                "a toggle on Main", [&] { toggle->SetIsOnWithoutNotify(!toggle->isOn()); }, 2);
        }
        renderer = bench::PeakMemoryMiB() - built;
        Open(world, "Badges");
        FullDraw("the badges screen", 8);
        Open(world, "Notes");
        FullDraw("the notes list", 12);

        // A new run of the app, from the episode's tile into the game, which starts where the
        // trainee was last.
        platform::PlayerPrefs::SetString("RecentPanel", "Training");
        if (world.Play()) {
            FullDraw("a quiz question", 12);
            SmallChange(
                "a count-down bar step", [&] { world.driver->Step(0.1); }, 2);
            world.driver->Advance(130, 0.1);
            if (world.Tap("See results") && world.Showing(MinigameTags::GameFeedbackTag)) {
                world.Settle(60);
                FullDraw("a quiz result", 12);
            }
        } else {
            std::fprintf(stderr, "the quiz did not open\n");
        }
    }
    std::printf("renderer and glyph cache, resident growth drawing Main: %.1f MiB (goal 32 MiB)\n", renderer);
    return 0;
}
