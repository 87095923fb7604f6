/*
 * Keeps the list of live tweens and advances them once per frame from a hook in the Tweens phase.
 * Each step takes an entry through its delay, its start callback, its eased values and its
 * completion. Ending an entry only marks it done and clears its callbacks; the sweep at the end of
 * Step removes it, so callbacks can stop tweens while the list is being walked.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/Engine.h"

#include <algorithm>

namespace engine::tween {

namespace {
// Absorbs the rounding of summed frame steps and of times given as float (0.2f is above 0.2).
constexpr double kTimeEpsilon = 1e-6;
} // namespace

TweenRunner::TweenRunner(Engine& engine) : _engine(engine)
{
    // The lambda holds a bare `this`, so the hook must not outlive the runner. _hook is declared
    // last and is therefore destroyed first, ahead of the tween list.
    _hook = _engine.AddFrameHook(FramePhase::Tweens, [this] { Step(); });
}

TweenRunner::~TweenRunner() = default;

std::weak_ptr<TweenEntry> TweenRunner::Add(std::shared_ptr<TweenEntry> entry)
{
    // The -1 marks a tween created between frames, which need not sit out the next step.
    entry->createdFrame = _engine.inFrame() ? _engine.time().frameCount : -1;
    _tweens.push_back(entry);
    return entry;
}

void TweenRunner::StopAll(const GameObject* object)
{
    for (auto& t : _tweens)
        if (!t->done && t->object.Get() == object)
            t->End();
}

void TweenRunner::SetPaused(const GameObject* object, bool paused)
{
    for (auto& t : _tweens)
        if (!t->done && t->object.Get() == object)
            t->paused = paused;
}

size_t TweenRunner::Count(const GameObject* object) const
{
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), [object](const auto& t) {
        return !t->done && t->target && t->object.Get() == object;
    }));
}

void TweenRunner::Step()
{
    const double dt = _engine.time().deltaTime;
    const int64_t frame = _engine.time().frameCount;
    // Callbacks may start or stop tweens; new ones wait for the next frame.
    auto snapshot = _tweens;
    for (auto& t : snapshot) {
        if (t->done)
            continue;
        if (!t->target || !t->object) {
            t->End(); // its object is gone: drop the callbacks unheard
            continue;
        }
        if (t->paused || t->createdFrame == frame || !t->object->activeInHierarchy())
            continue;
        // Time builds up only past the checks above, so a paused tween or one on an inactive
        // object resumes where it stopped, delay included.
        t->elapsed += dt;
        const double delay = std::max(0.0f, t->options.delay);
        if (t->elapsed + kTimeEpsilon < delay)
            continue;
        if (!t->started) {
            t->started = true;
            // Callbacks are copied before they are called, because one that stops its own tween
            // clears the entry's members through End while it is still running.
            if (auto start = t->start)
                Engine::Guard(t->object.Get(), start);
        }
        const double time = t->options.time;
        // With delay 0.5, time 1 and steps of 0.4, elapsed 0.4 still waits, 0.8 gives progress
        // 0.3, 1.2 gives 0.7, and 1.6 ends the run.
        const double run = t->elapsed - delay;
        const bool end = time <= 0 || run + kTimeEpsilon >= time;
        const float progress = end ? 1.0f : static_cast<float>(run / time);
        // The way back retraces the same curve from its end, rather than easing afresh.
        const float eased = Ease(t->options.ease, t->reversed ? 1.0f - progress : progress);
        // The step that ends a half lands exactly on its end value.
        const float value = end ? (t->reversed ? 0.0f : 1.0f) : eased;
        if (auto apply = t->apply)
            Engine::Guard(t->object.Get(), [&] { apply(value); });
        if (!end || t->done)
            continue;
        auto complete = t->onComplete;
        // A ping-pong with no duration ends like a plain tween; otherwise it would complete on
        // every frame.
        if (t->options.loop == LoopType::PingPong && time > 0) {
            t->reversed = !t->reversed;
            // Back to the end of the delay, so the delay is not repeated; time past the end of
            // this half is dropped.
            t->elapsed = delay;
        } else {
            // Ended before the completion callback runs, so the callback already sees this tween
            // as finished.
            t->End();
        }
        if (complete && t->target)
            Engine::Guard(t->object.Get(), complete);
    }
    std::erase_if(_tweens, [](const auto& t) { return t->done; });
}

} // namespace engine::tween
