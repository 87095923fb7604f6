#pragma once

// The names of the application's own scenes: what the screens and the session load. The scenes
// themselves are registered by the composition (scenes/), which only the app reaches.
class SceneNames {
public:
    // The long-lived services, the session object and the splash.
    static constexpr const char* Start = "Start";
    // The sign-in screen.
    static constexpr const char* Login = "Login";
    // The panels and navigation bar.
    static constexpr const char* Main = "Main";
    // The mission conversation: it plays the core model's current task and loads "Main" when done.
    static constexpr const char* RoleplayV4 = "RoleplayV4";
};
