// A console script played by the foundation trainee ("dev-trainee-zh", whose "Foundations One"
// holds a game of every kind and is reached through the programme list) against a local backend
// in this process.
#pragma once

#include "VoxlaBinaryTest.h"

#include <string>
#include <vector>

class FoundationTraineeScript : public VoxlaBinary {
protected:
    static constexpr const char* kTrainee = "dev-trainee-zh";
    // From the first start to "Foundations One" opened from the programme list and loaded.
    static constexpr const char* kToFoundationsOne = "wait-until essential 60\n"
                                                     "wait 2\n"
                                                     "tap \"培训\"\n"
                                                     "wait-until text \"Foundations One\" 20\n"
                                                     "wait 1\n"
                                                     "tap \"Foundations One\"\n"
                                                     "wait-until all 60\n";

    // Runs the script; the records the backend holds afterwards.
    std::vector<nlohmann::json> Play(const std::string& name, const std::string& script)
    {
        devserver::DevServer server;
        server.Start(0);
        devserver::LocalBackend::Options options;
        options.trainee = kTrainee;
        auto backend = devserver::LocalBackend::Install(server, options);
        std::string configFile = LocalBackendConfig(server, *backend);
        run = Run("--config '" + configFile + "' --data-dir '" + DataDir() + "' --script '" +
                  Write(name, script) + "'");
        server.Stop();
        return backend->progress().Scores(kTrainee);
    }
    bool Shows(const std::string& text) const { return run.output.find(text) != std::string::npos; }

    RunResult run;
};
