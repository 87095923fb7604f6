#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of `voxla`.
struct AppOptions {
    std::string configFile; // empty: the embedded backend with development settings
    std::string dataDir;    // empty: by the XDG base directories
    std::string scriptFile; // empty: interactive
    std::string trainee;    // the embedded backend's trainee; empty: its default
    bool help{false};
    bool window{false};            // the device window beside the console
    std::vector<std::string> args; // the whole command line, for the engine

    // Throws std::invalid_argument with a message for the user on an unknown or incomplete option.
    static AppOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};
