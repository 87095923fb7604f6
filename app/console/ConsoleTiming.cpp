/*
 * Collects timed marks from the running app and hands them out as sorted text. A frame hook in the
 * Input phase stores the app's time together with the real clock, and Now adds the real time
 * passed since then; scene and wait marks use that sum, while a tap's release uses the stored
 * frame time alone. Take merges the marks with the designed waits and empties the record. An
 * engine must be current at construction, or no mark source is connected.
 */
#include "app/console/ConsoleTiming.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "foundation/DesignedWaits.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Seconds(double at)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", at);
    return text;
}

} // namespace

ConsoleTiming::ConsoleTiming()
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return;
    // The first step of every frame: the frame's time against the real clock.
    _frames = engine->AddFrameHook(engine::FramePhase::Input, [this, engine] {
        _frameTime = engine->time().unscaledTime;
        _frameStart = std::chrono::steady_clock::now();
    });
    _sceneLoads =
        engine::SceneManager::sceneLoaded().Connect([this](engine::Scene* scene, engine::LoadSceneMode) {
            Note(Now(), "scene " + scene->name() + " active at " + Seconds(Now()));
        });
}

void ConsoleTiming::NoteRelease(const std::string& label)
{
    // Now() would also count the wait for the next frame, which the loop has already gone through
    // by this point.
    Note(_frameTime, "tap \"" + label + "\" released at " + Seconds(_frameTime));
}

void ConsoleTiming::NoteHeld(const std::string& condition)
{
    const double at = Now();
    Note(at, "wait-until " + condition + " held at " + Seconds(at));
}

double ConsoleTiming::Now() const
{
    if (_frameStart == std::chrono::steady_clock::time_point{})
        return _frameTime;
    // A frame stamped 12.000 s that began 5 ms ago gives 12.005 s.
    return _frameTime + std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameStart).count();
}

void ConsoleTiming::Note(double at, std::string line)
{
    if (_marks.size() == kMostKept)
        _marks.erase(_marks.begin());
    _marks.push_back({at, std::move(line)});
}

std::string ConsoleTiming::Take()
{
    std::vector<Mark> marks = std::exchange(_marks, {});
    for (DesignedWaits::Wait& wait : DesignedWaits::Take()) {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.3f s", wait.seconds);
        marks.push_back(
            {wait.startedAt,
             "wait \"" + wait.name + "\" " + figure + " from " + Seconds(wait.startedAt) + ", " +
                 (wait.endedAt ? "fired at " + Seconds(*wait.endedAt) : std::string("not fired"))});
    }
    // Stable, so marks with equal times keep the order they were noted in.
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
    std::string out;
    for (const Mark& mark : marks)
        out += mark.line + "\n";
    return out;
}
