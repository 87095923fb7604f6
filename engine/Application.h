#pragma once

#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

// Facts about the running application. The engine holds one set; tests and the app set them.
struct ApplicationInfo {
    std::string version{"1.0.0"};
#ifdef NDEBUG
    bool isDebugBuild{false};
#else
    bool isDebugBuild{true};
#endif
    bool isEditor{false};
    // The app behaves as on an Android device: iOS-only objects go away.
    RuntimePlatform platform{RuntimePlatform::Android};
    std::string persistentDataPath{"/tmp/voxla-data"}; // no trailing separator
    int screenWidth{1080};
    int screenHeight{1920};
    int targetFrameRate{60};
    bool multiTouchEnabled{true};
    std::vector<std::string> commandLineArgs;
};

// Static face over the current engine's facts; defaults apply while no engine runs.
class Application {
public:
    static const std::string& version();
    static bool isDebugBuild();
    static bool isEditor();
    static RuntimePlatform platform();
    static const std::string& persistentDataPath();
    static int targetFrameRate();
    static void SetTargetFrameRate(int);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool);
    static const std::vector<std::string>& GetCommandLineArgs();
    // Asks the run loop to stop after this frame; OnApplicationQuit runs then.
    static void Quit();
    static bool isQuitting();
};

class Screen {
public:
    static int width();
    static int height();
};

} // namespace engine
