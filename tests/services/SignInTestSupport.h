/*
 * Runs the app's scenes against a local HTTP server, so that sign-in tests can follow tokens,
 * requests and scene changes over several starts. The server, its backend and the device folder
 * live as long as the world, while StartRun replaces the engine; a token file written in one run
 * is therefore there for the next. StartRun has to come before the helpers that step frames, since
 * they dereference the driver. Tests read the outcome from the active scene, the request counts,
 * the token file and the popup fields.
 */
#pragma once

#include "devserver/DevServer.h"
#include "devserver/IdentityService.h"
#include "devserver/LocalBackend.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "platform/testing/TestDevice.h"
#include "scenes/SceneTable.h"
#include "services/login/LoginModel.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "tests/platform/HttpTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace signin_test {

inline constexpr const char* kClaim = "https://voxla.dev/user-metadata";

// The devserver with the whole local backend (identity service and every route), a device and a
// data folder that outlive the runs of the app, and one run (an engine with the app's scenes) at
// a time.
class SignInWorld {
public:
    // Relies on the members' declaration order: the server is started while the backend is built,
    // and identity then refers into that backend.
    SignInWorld() : backend(StartedBackend(server)), identity(backend->identity())
    {
        std::filesystem::create_directories(DataFolder());
    }
    ~SignInWorld()
    {
        // The engine goes first, while the server it talks to is still up.
        EndRun();
        server.Stop();
    }

    std::string DataFolder() const { return (device.folder() / "data").string(); }
    // Joined without a separator, so the constant has to bring its own.
    std::string TokenFile() const { return DataFolder() + LoginModel::LoginDataFile; }

    // A new run of the app at the start scene; the previous run's log lines are kept.
    engine::testing::TestDriver& StartRun(std::string version = "2.0.0")
    {
        // Without this the old engine would still be alive while make_unique builds the new one,
        // because the assignment destroys it only afterwards.
        EndRun();
        engine::ApplicationInfo info;
        info.version = std::move(version);
        info.persistentDataPath = DataFolder();
        driver = std::make_unique<engine::testing::TestDriver>(info);
        // appClientSecret is read here, so a test has to set it before the run starts.
        const auto& o = identity.options();
        SceneSetup setup{
            ApiConfiguration::ForLocalServer(server.BaseUrl(), o.clientId,
                                             appClientSecret.empty() ? o.clientSecret : appClientSecret),
            kClaim, devserver::LocalBackend::kFeedbackAddress,
            server.BaseUrl() + devserver::LocalBackend::kHelpCentrePath};
        setup.api.ArchivePassword = backend->ArchivePassword();
        SceneTable::RegisterScenes(setup);
        engine::SceneManager::LoadScene(SceneNames::Start);
        popupConnection = PersistentService::Instance()->OnConnectionErrorEvent.Connect(
            [this](std::function<void()> retry) {
                ++popupShown;
                popupRetry = std::move(retry);
            });
        return *driver;
    }

    void EndRun()
    {
        if (!driver)
            return;
        // The log belongs to the driver, so its messages are copied out before the reset destroys
        // it.
        for (const auto& e : driver->log().Entries())
            logLines.push_back(e.message);
        popupConnection.Disconnect();
        driver.reset();
    }

    std::string ActiveScene() const
    {
        auto* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }

    bool RunUntil(const std::function<bool()>& done, double realSeconds = 10)
    {
        return http_test::PumpUntil(*driver, done, realSeconds);
    }
    bool RunUntilScene(const std::string& name, double realSeconds = 10)
    {
        return RunUntil([&] { return ActiveScene() == name; }, realSeconds);
    }
    // A few more frames, so that anything still under way shows.
    void Settle(int frames = 30)
    {
        for (int i = 0; i < frames; ++i) {
            platform::http::HttpClient::Current().Poll(2);
            driver->Step();
        }
    }

    nlohmann::json TokenFileJson() const
    {
        std::ifstream in(TokenFile());
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, a missing, empty or malformed file gives a discarded value
        // instead of a throw.
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    void WriteTokenFile(const std::string& access, const std::string& refresh,
                        const std::string& region) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the method returns.
        std::ofstream(TokenFile()) << nlohmann::json{
            {"AccessToken", access},
            {"RefreshToken", refresh},
            {"RegionCode", region}}.dump();
    }

    size_t Count(const std::string& method, const std::string& path) const
    {
        return server.Requests(method, path).size();
    }

    // Static because it runs in the constructor's initializer list, before the other members
    // exist. The claim set here is the one StartRun gives the app, so both sides use the same
    // name.
    static std::unique_ptr<devserver::LocalBackend> StartedBackend(devserver::DevServer& server)
    {
        server.Start();
        devserver::LocalBackend::Options options;
        options.identity.userMetadataClaim = kClaim;
        return devserver::LocalBackend::Install(server, options);
    }

    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
    devserver::IdentityService& identity;
    platform::testing::TestDevice device;
    std::unique_ptr<engine::testing::TestDriver> driver;
    // The client secret the app is configured with, when not the identity service's own.
    std::string appClientSecret;
    std::vector<std::string> logLines;
    // Adds up over the runs; StartRun does not set it back to zero.
    int popupShown{0};
    std::function<void()> popupRetry;
    engine::Connection popupConnection;
};

} // namespace signin_test
