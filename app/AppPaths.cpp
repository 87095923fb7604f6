/*
 * Works out where the app's files live, then makes the folders for them. Resolve only computes
 * paths and Create is what touches the disk, so VoxlaApp can take the data folder's lock between
 * the two.
 */
#include "app/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The XDG variable when it holds an absolute path (relative ones are to be ignored), else
// $HOME/fallback.
fs::path BaseDirectory(const char* variable, const char* fallback)
{
    if (const char* v = std::getenv(variable); v && *v == '/')
        return v;
    // HOME is needed only when the XDG variable is unset, empty or relative.
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        throw std::runtime_error(std::string("neither $") + variable + " nor $HOME is set; use --data-dir");
    return fs::path(home) / fallback;
}

} // namespace

AppPaths AppPaths::Resolve(const std::string& dataDirOverride)
{
    AppPaths paths;
    if (!dataDirOverride.empty()) {
        // A relative folder is fixed to the current working directory now, so a later change of
        // directory cannot move it.
        fs::path data = fs::absolute(dataDirOverride).lexically_normal();
        // "/tmp/v/" has no file name and becomes "/tmp/v". With the slash kept, the preference
        // file would be "/tmp/v/.prefs.json", inside the folder, instead of "/tmp/v.prefs.json"
        // beside it.
        if (!data.has_filename())
            data = data.parent_path();
        paths.dataFolder = data.string();
        paths.preferenceFile = data.string() + ".prefs.json";
        paths.localBackendFile = data.string() + ".local-backend.sqlite";
        paths.formerLocalBackendFile = data.string() + ".local-backend.json";
        paths.localBackendPortFile = data.string() + ".local-backend.port";
        return paths;
    }
    paths.dataFolder = (BaseDirectory("XDG_DATA_HOME", ".local/share") / "voxla" / "data").string();
    paths.preferenceFile = (BaseDirectory("XDG_CONFIG_HOME", ".config") / "voxla" / "prefs.json").string();
    paths.localBackendFile =
        (BaseDirectory("XDG_STATE_HOME", ".local/state") / "voxla" / "local-backend.sqlite").string();
    paths.formerLocalBackendFile =
        (BaseDirectory("XDG_STATE_HOME", ".local/state") / "voxla" / "local-backend.json").string();
    paths.localBackendPortFile =
        (BaseDirectory("XDG_STATE_HOME", ".local/state") / "voxla" / "local-backend.port").string();
    return paths;
}

void AppPaths::Create() const
{
    // The port file and the former token file share the backend database's folder, so these three
    // cover every path. A folder that already exists is no error.
    for (const fs::path& folder : {fs::path(dataFolder), fs::path(preferenceFile).parent_path(),
                                   fs::path(localBackendFile).parent_path()}) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
    }
}
