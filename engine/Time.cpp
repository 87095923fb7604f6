/*
 * Reads frame time and wall clock from whichever engine is current, so callers need no reference
 * to it. With no current engine, frame reads come from a default FrameTime and clock reads from
 * the system clock.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

namespace {
const FrameTime& Frame()
{
    static const FrameTime none;
    Engine* e = Engine::Current();
    return e ? e->time() : none;
}
} // namespace

float Time::deltaTime()
{
    return static_cast<float>(Frame().deltaTime);
}
float Time::unscaledDeltaTime()
{
    return static_cast<float>(Frame().unscaledDeltaTime);
}
float Time::time()
{
    return static_cast<float>(Frame().time);
}
float Time::unscaledTime()
{
    return static_cast<float>(Frame().unscaledTime);
}
double Time::timeAsDouble()
{
    return Frame().time;
}
double Time::realtimeSinceStartup()
{
    return Frame().unscaledTime;
}
float Time::timeScale()
{
    return static_cast<float>(Frame().timeScale);
}
void Time::SetTimeScale(float scale)
{
    // A negative scale is passed on as 0, so -0.5 acts like 0; with no current engine the call
    // does nothing.
    if (Engine* e = Engine::Current())
        e->SetTimeScale(scale < 0 ? 0 : scale);
}
int64_t Time::frameCount()
{
    return Frame().frameCount;
}

int64_t Time::UtcNowTicks()
{
    static SystemWallClock system;
    Engine* e = Engine::Current();
    return e ? e->wallClock().UtcNowTicks() : system.UtcNowTicks();
}
int64_t Time::LocalNowTicks()
{
    static SystemWallClock system;
    Engine* e = Engine::Current();
    return e ? e->wallClock().LocalNowTicks() : system.LocalNowTicks();
}
int64_t Time::UtcOffsetSeconds()
{
    static SystemWallClock system;
    Engine* e = Engine::Current();
    const WallClock& clock = e ? e->wallClock() : system;
    // Asked for at the clock's present instant, because a zone's offset can change during the
    // year.
    return clock.UtcOffsetSeconds(clock.UtcNowTicks());
}

} // namespace engine
