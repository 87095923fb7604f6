// `voxla --window` as a desktop starts it, under SDL's offscreen video and dummy audio drivers.
#include "VoxlaBinaryTest.h"

#include <cstdlib>

namespace {

struct WindowDrivers {
    explicit WindowDrivers(const char* video)
    {
        setenv("SDL_VIDEODRIVER", video, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Software drawing: the offscreen driver's GL path loads libraries the sanitizer flags.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }
    ~WindowDrivers()
    {
        for (const char* name :
             {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"})
            unsetenv(name);
    }
};

} // namespace

TEST_F(VoxlaBinary, TheWindowRunsAScriptBesideItAndWithoutADisplayTheStartFailsClearly)
{
    std::string script = Write("window.txt", "wait 1\nsounds\nquit\n");
    {
        WindowDrivers drivers("offscreen");
        RunResult run = Run("--window --data-dir '" + DataDir() + "' --script '" + script + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        // The app's music from the first scene on.
        EXPECT_NE(run.output.find("\"app-music\" on AudioManager"), std::string::npos) << run.output;
    }
    WindowDrivers drivers("no-such-driver");
    RunResult run = Run("--window --data-dir '" + DataDir() + "' --script '" + script + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("voxla: cannot open a window"), std::string::npos) << run.output;
}
