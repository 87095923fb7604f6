#pragma once

#include "app/AppConfiguration.h"
#include "app/AppOptions.h"

#include <iosfwd>

// One run of the application: the local backend when no endpoint is configured, the engine and
// the device stand-ins, the sign-in road from the start scene, and the device console.
class VoxlaApp {
public:
    VoxlaApp(AppOptions options, AppConfiguration configuration);
    // The exit status: 0, 1 when the console's script failed or the app could not start, or 2
    // when the script cannot be read (refused before anything is touched).
    int Run(std::ostream& out, std::ostream& err);

private:
    AppOptions _options;
    AppConfiguration _configuration;
};
