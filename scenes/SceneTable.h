#pragma once

#include "services/ApiConfiguration.h"

#include <string>

// What the app gives the scenes it registers.
struct SceneSetup {
    ApiConfiguration api;
    // The identity service's namespaced claim holding the region ("…/user-metadata").
    std::string userMetadataClaimKey;
};

// The application's scenes, composed here and reached only by the app (their names are in
// services/scenes/SceneNames.h): the start scene (the long-lived services, the session object, the
// shell's remote settings, transition manager and system bars, and the splash), "Login" (the
// sign-in screen, the loading overlay and the connection popup), "Main" (the panels and navigation
// bar, the loading screen, the loading overlay, the download popup, the theming, the Wi-Fi reminder
// and the no-connection popup with the connection watch) and the game scenes (GameScenes).
class SceneTable {
public:
    // Registers the scenes, Start first. The app then loads Start.
    static void RegisterScenes(const SceneSetup& setup);
};
