/*
 * Counts the alarm down, pinning it at the exact 0 IsRinging tests.
 */
#include "foundation/Alarm.h"

#include "engine/Time.h"

void Alarm::Update(float deltaTime)
{
    if (deltaTime < 0)
        deltaTime = engine::Time::deltaTime();
    float next = time - deltaTime;
    time = next > 0 ? next : 0;
}
