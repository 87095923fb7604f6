/*
 * Builds streams on the engine's frame hooks. Nothing is hooked until someone subscribes; each
 * subscription then looks up the current engine, keeps its own count and due time, and removes its
 * hook when disposed. The timers, in seconds or in frames, compare the engine's clock with an
 * absolute due point on each AfterUpdate pass.
 */
#include "engine/rx/FrameStreams.h"

#include "engine/Engine.h"

#include <algorithm>
#include <optional>

namespace engine::rx {

namespace {

// Absorbs the rounding of summed frame steps (15 steps of 1/60 s make 0.25 s).
constexpr double kTimeEpsilon = 1e-9;

// Called while subscribing, so a missing engine shows up there and not when the stream is created.
Engine& CurrentEngine()
{
    Engine* engine = Engine::Current();
    if (!engine)
        throw NoEngineError{};
    return *engine;
}

Subscription Hook(Engine& engine, FramePhase phase, std::function<void()> fn)
{
    auto connection = std::make_shared<Connection>(engine.AddFrameHook(phase, std::move(fn)));
    return Subscription([connection] { connection->Disconnect(); });
}

Observable<int64_t> SecondsTimer(double due, std::optional<double> period)
{
    return Observable<int64_t>::Create([due, period](const Observer<int64_t>& o) {
        Engine& engine = CurrentEngine();
        struct State {
            double dueAt;
            int64_t count{0};
        };
        auto state = std::make_shared<State>(State{engine.time().time + std::max(due, 0.0)});
        Engine* e = &engine;
        return Hook(engine, FramePhase::AfterUpdate, [o, state, period, e] {
            double now = e->time().time;
            if (now + kTimeEpsilon < state->dueAt)
                return;
            // The due time moves on before the value goes out. With a period of 1, due at 5 and a
            // frame at 7.5, the next due time would be 6, already past, so it becomes 8.5.
            if (period) {
                // Missed periods (a long frame) are skipped, not fired in a burst.
                state->dueAt += std::max(*period, 0.0);
                if (state->dueAt + kTimeEpsilon <= now)
                    state->dueAt = now + std::max(*period, 0.0);
            }
            o.OnNext(state->count++);
            if (!period)
                o.OnCompleted();
        });
    });
}

Observable<int64_t> EveryPhase(FramePhase phase)
{
    return Observable<int64_t>::Create([phase](const Observer<int64_t>& o) {
        auto count = std::make_shared<int64_t>(0);
        return Hook(CurrentEngine(), phase, [o, count] { o.OnNext((*count)++); });
    });
}

} // namespace

Observable<int64_t> Timer(double seconds)
{
    return SecondsTimer(seconds, std::nullopt);
}

Observable<int64_t> Timer(double dueSeconds, double periodSeconds)
{
    return SecondsTimer(dueSeconds, periodSeconds);
}

Observable<int64_t> Interval(double periodSeconds)
{
    return SecondsTimer(periodSeconds, periodSeconds);
}

Observable<int64_t> TimerFrame(int frames)
{
    return Observable<int64_t>::Create([frames](const Observer<int64_t>& o) {
        Engine& engine = CurrentEngine();
        // Subscribing in frame 10 with 3 frames fires in frame 13; zero or a negative count fires
        // on the first pass.
        int64_t dueFrame = engine.time().frameCount + std::max(frames, 0);
        Engine* e = &engine;
        return Hook(engine, FramePhase::AfterUpdate, [o, dueFrame, e] {
            if (e->time().frameCount < dueFrame)
                return;
            o.OnNext(0);
            o.OnCompleted();
        });
    });
}

Observable<int64_t> NextFrame()
{
    return TimerFrame(1);
}

Observable<int64_t> EveryUpdate()
{
    return EveryPhase(FramePhase::AfterUpdate);
}

Observable<int64_t> EveryLateUpdate()
{
    return EveryPhase(FramePhase::AfterLateUpdate);
}

Observable<int64_t> EveryEndOfFrame()
{
    return EveryPhase(FramePhase::EndOfFrame);
}

Observable<Unit> EveryUpdateUntil(std::function<bool()> predicate)
{
    // First ends the stream at the first frame that passes the filter, so the predicate is not
    // polled for longer than needed.
    return EveryUpdate().Where([predicate](int64_t) { return predicate(); }).First().AsUnit();
}

// Disposing the returned subscription before the time is up cancels the action.
Subscription ScheduleAfter(double seconds, std::function<void()> action)
{
    return Timer(seconds).Subscribe([action](int64_t) { action(); });
}

} // namespace engine::rx
