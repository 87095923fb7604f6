/*
 * Reaches a tween through a weak pointer, so a handle whose entry is gone does nothing.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenRunner.h"

namespace engine::tween {

void TweenHandle::Stop() const
{
    if (auto e = _entry.lock())
        e->End();
}

bool TweenHandle::IsRunning() const
{
    auto e = _entry.lock();
    // An ended entry can linger until the runner's next sweep, and a dead target until its next
    // step, so a successful lock alone is not enough.
    return e && !e->done && e->target;
}

} // namespace engine::tween
