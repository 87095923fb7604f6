// The fixture that runs the built `voxla` binary as a person would, with a script and a fresh data
// folder; every end-to-end test file of the app uses it.
#pragma once

#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "services/ApiConfiguration.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

struct RunResult {
    int status{-1}; // the exit status; -1 when the process did not exit normally (a crash)
    std::string output;
};

class VoxlaBinary : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder =
            fs::temp_directory_path() / ("voxla-e2e-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::string path = (folder / name).string();
        std::ofstream(path) << text;
        return path;
    }

    RunResult Run(const std::string& arguments) const
    {
        // The environment's settings must not change what the test sees.
        std::string command = "env -u VOXLA_OAUTH_CLIENT_ID -u VOXLA_OAUTH_CLIENT_SECRET '" VOXLA_APP_BINARY
                              "' " +
                              arguments + " 2>&1";
        RunResult result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return result;
        std::array<char, 4096> buffer{};
        size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            result.output.append(buffer.data(), got);
        int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // A configuration file naming the local backend in this process, as config/local.json does.
    std::string LocalBackendConfig(const devserver::DevServer& server,
                                   const devserver::LocalBackend& backend) const
    {
        ApiConfiguration local = ApiConfiguration::ForLocalServer(server.BaseUrl(), "voxla-dev-client", "");
        const ApiEndpointAsset& set = local.PRODUCTION_ServerEndpoint;
        nlohmann::json config{{"endpoint",
                               {{"_auth0Domain", set._auth0Domain},
                                {"_loginUri", set._loginUri},
                                {"_redirectUri", set._redirectUri},
                                {"EN_APIDomain", set.EN_APIDomain},
                                {"ZH_APIDomain", set.ZH_APIDomain}}},
                              {"settings",
                               {{"clientId", "voxla-dev-client"},
                                {"clientSecret", "voxla-dev-secret"},
                                {"archivePassword", backend.ArchivePassword()}}}};
        return Write("config.json", config.dump());
    }

    std::string DataDir() const { return (folder / "data").string(); }
    // The script file played by the app that the configuration file sets up, on the test's data folder.
    RunResult RunScript(const std::string& configFile, const std::string& script) const
    {
        return Run("--config '" + configFile + "' --data-dir '" + DataDir() + "' --script '" + script + "'");
    }
    nlohmann::json Tokens() const
    {
        std::ifstream in(DataDir() + "/login.txt");
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    fs::path folder;
};

// The app of one trainee against a local backend in this process, which keeps what it was sent
// for the test to read after the play.
class LocalBackendBinary : public VoxlaBinary {
protected:
    // Starts the backend signing in `trainee` (the world's default when empty), plays the script
    // file against it and stops it.
    RunResult Play(const std::string& script, const std::string& trainee)
    {
        server.Start(0);
        devserver::LocalBackend::Options options;
        options.trainee = trainee;
        backend = devserver::LocalBackend::Install(server, options);
        RunResult run = RunScript(LocalBackendConfig(server, *backend), script);
        server.Stop();
        return run;
    }

    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
};
