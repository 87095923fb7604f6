// Temporary: lets this test program link while the engine's Application source is not in yet.
// Weak, so the engine's own definition wins once it exists. Delete when the engine lands.
#include "engine/Application.h"

namespace engine {
__attribute__((weak)) bool Application::isDebugBuild()
{
    return true;
}
} // namespace engine
