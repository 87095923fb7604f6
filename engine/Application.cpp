/*
 * Answers static questions about the application from the facts the current engine holds. The
 * readers of those facts share one lookup, Info, which falls back to a fixed set of defaults when
 * no engine is current. The setters and Quit change the engine itself and do nothing without one.
 */
#include "engine/Application.h"

#include "engine/Engine.h"

namespace engine {

namespace {
// Returned references, such as those of version and persistentDataPath, point into the current
// engine or into the static defaults, so one taken from an engine must not be kept past it.
const ApplicationInfo& Info()
{
    static const ApplicationInfo defaults;
    Engine* e = Engine::Current();
    return e ? e->application() : defaults;
}
} // namespace

const std::string& Application::version()
{
    return Info().version;
}
bool Application::isDebugBuild()
{
    return Info().isDebugBuild;
}
bool Application::isEditor()
{
    return Info().isEditor;
}
RuntimePlatform Application::platform()
{
    return Info().platform;
}
const std::string& Application::persistentDataPath()
{
    return Info().persistentDataPath;
}
int Application::targetFrameRate()
{
    return Info().targetFrameRate;
}
void Application::SetTargetFrameRate(int rate)
{
    if (Engine* e = Engine::Current())
        e->application().targetFrameRate = rate;
}
bool Application::multiTouchEnabled()
{
    return Info().multiTouchEnabled;
}
void Application::SetMultiTouchEnabled(bool enabled)
{
    if (Engine* e = Engine::Current())
        e->application().multiTouchEnabled = enabled;
}
const std::vector<std::string>& Application::GetCommandLineArgs()
{
    return Info().commandLineArgs;
}
void Application::Quit()
{
    if (Engine* e = Engine::Current())
        e->RequestQuit();
}
bool Application::isQuitting()
{
    Engine* e = Engine::Current();
    return e && e->quitRequested();
}

int Screen::width()
{
    return Info().screenWidth;
}
int Screen::height()
{
    return Info().screenHeight;
}

} // namespace engine
