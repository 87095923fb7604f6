#pragma once

#include <string>

// Where the app keeps its files: the data folder by $XDG_DATA_HOME, the preference file by
// $XDG_CONFIG_HOME (both falling back to the home folder's defaults). The preference file stays
// outside the data folder, so clearing the data keeps the preferences.
struct AppPaths {
    std::string dataFolder; // no trailing separator
    std::string preferenceFile;
    // The embedded local backend's database (what the trainee did, digests of its refresh
    // tokens), by $XDG_STATE_HOME: it belongs to the backend, not to the app's data, so clearing
    // the data or signing out never touches it.
    std::string localBackendFile;
    // Where earlier versions kept the refresh-token digests; taken over into the database.
    std::string formerLocalBackendFile;
    // The loopback port the embedded backend last listened on, beside it: cached content names its
    // media by that host, so the next run listens there again when it can.
    std::string localBackendPortFile;

    // dataDirOverride, when not empty, is the data folder; the preference file is then beside it.
    // Throws std::runtime_error when neither the XDG variables nor $HOME say where to go.
    static AppPaths Resolve(const std::string& dataDirOverride);
    // Creates the folders; throws std::runtime_error naming the one it could not create.
    void Create() const;
};
