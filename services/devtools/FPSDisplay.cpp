/*
 * Sets the target frame rate once, then blends each frame's real time into deltaTime.
 */
#include "services/devtools/FPSDisplay.h"

#include "engine/Application.h"
#include "engine/Time.h"

void FPSDisplay::Start()
{
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
}

void FPSDisplay::Update()
{
    // Moves a tenth of the way to the new time: from 0, frames of 0.020 s give 0.002, then 0.0038.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * kSmoothing;
}
