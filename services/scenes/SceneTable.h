#pragma once

#include "services/ApiConfiguration.h"

#include <string>

// What the app gives the scenes it registers.
struct SceneSetup {
    ApiConfiguration api;
    // The identity service's namespaced claim holding the region ("…/user-metadata").
    std::string userMetadataClaimKey;
};

// The scenes of the sign-in road: the start scene (the long-lived services and the splash),
// "Login" (the sign-in screen) and "Main" (empty until the shell fills it).
class SceneTable {
public:
    static constexpr const char* Start = "Start";
    static constexpr const char* Login = "Login";
    static constexpr const char* Main = "Main";

    // Registers the three scenes, Start first. The app then loads Start.
    static void RegisterScenes(const SceneSetup& setup);
};
