#include "app/VoxlaApp.h"

#include "app/AppPaths.h"
#include "app/DataFolderLock.h"
#include "app/LogBuffer.h"
#include "app/RealTimeLoop.h"
#include "app/WindowHost.h"
#include "app/console/DeviceConsole.h"
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "platform/Device.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/files/File.h"
#include "platform/files/StaleTemporaries.h"
#include "platform/intents/ShareSheet.h"
#include "platform/intents/UrlHandler.h"
#include "platform/reachability/Reachability.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "scenes/SceneTable.h"
#include "services/localization/LocalizationResources.h"
#include "services/scenes/SceneNames.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <ostream>

#ifndef VOXLA_VERSION
#define VOXLA_VERSION "0.0.0"
#endif

VoxlaApp::VoxlaApp(AppOptions options, AppConfiguration configuration)
    : _options(std::move(options)), _configuration(std::move(configuration))
{}

namespace {

// The embedded backend listens on the port of the last run when it is free (media URLs in the
// cache carry it), else on any free one, which is remembered for the next run.
void StartOnRememberedPort(devserver::DevServer& server, const std::string& portFile)
{
    int port = 0;
    if (auto text = platform::File::ReadAllText(portFile)) {
        int remembered = 0;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), remembered);
        if (ec == std::errc() && remembered > 1024 && remembered < 65536)
            port = remembered;
    }
    if (port != 0) {
        try {
            server.Start(port);
        } catch (const std::runtime_error&) {
            port = 0;
        }
    }
    if (port == 0)
        server.Start(0);
    const std::string text = std::to_string(server.port());
    if (auto saved = platform::File::WriteAllText(portFile, text); !saved)
        engine::Debug::LogWarning("The local backend's port could not be remembered: " + saved.error());
}

} // namespace

int VoxlaApp::Run(std::ostream& out, std::ostream& err)
{
    // A script that cannot be read is refused before the data folder, its lock or the local
    // backend are touched, as an unreadable configuration is.
    if (std::ifstream script;
        !_options.scriptFile.empty() && !DeviceConsole::OpenScript(_options.scriptFile, script)) {
        err << "voxla: cannot read the script " << _options.scriptFile << "\n";
        return 2;
    }
    AppPaths paths = AppPaths::Resolve(_options.dataDir);
    // Before anything touches the folder: a second app on it would race this one's files.
    DataFolderLock lock;
    try {
        lock = DataFolderLock::Acquire(paths.dataFolder);
    } catch (const std::exception& e) {
        err << "voxla: " << e.what() << "\n";
        return 1;
    }
    paths.Create();
    // What a killed run left half-written; the lock says no other run is writing now.
    platform::StaleTemporaries::RemoveUnder(paths.dataFolder);
    for (const std::string& file :
         {paths.preferenceFile, paths.formerLocalBackendFile, paths.localBackendPortFile})
        platform::StaleTemporaries::RemoveBeside(file);

    // The log goes to the console's buffer (`log`), not over the prompt.
    LogBuffer log;
    engine::Logger::Instance().SetConsoleEnabled(false);
    // The one place the log filter is set.
    engine::Logger::Instance().SetFilter(engine::Debug::BuildFilter());

    // Without an endpoint the app brings its own backend, on loopback only. It is made first so
    // it outlives every request the engine still has in flight.
    // The routes outlive the server that calls them.
    std::unique_ptr<devserver::LocalBackend> backend;
    std::unique_ptr<devserver::DevServer> server;
    ApiConfiguration api;
    std::string feedbackAddress = _configuration.feedbackAddress;
    std::string helpCentreAddress = _configuration.helpCentreAddress;
    if (_configuration.api) {
        if (!_options.trainee.empty()) {
            err << "voxla: --trainee chooses a trainee of the embedded backend, but the configuration names "
                   "an endpoint\n";
            return 1;
        }
        api = _configuration.Api();
    } else {
        devserver::LocalBackend::Options o;
        if (!_configuration.clientId.empty())
            o.identity.clientId = _configuration.clientId;
        if (!_configuration.clientSecret.empty())
            o.identity.clientSecret = _configuration.clientSecret;
        if (!_configuration.archivePassword.empty())
            o.archivePassword = _configuration.archivePassword;
        o.identity.userMetadataClaim = _configuration.userMetadataClaim;
        o.stateFile = paths.localBackendFile;
        o.formerRefreshTokenFile = paths.formerLocalBackendFile;
        o.trainee = _options.trainee;
        server = std::make_unique<devserver::DevServer>();
        try {
            StartOnRememberedPort(*server, paths.localBackendPortFile);
            backend = devserver::LocalBackend::Install(*server, o);
        } catch (const std::exception& e) {
            err << "voxla: cannot start the local backend: " << e.what() << "\n";
            return 1;
        }
        api =
            ApiConfiguration::ForLocalServer(server->BaseUrl(), o.identity.clientId, o.identity.clientSecret);
        // The app opens the sample archives with the password they were built with.
        api.ArchivePassword = backend->ArchivePassword();
        if (feedbackAddress.empty())
            feedbackAddress = devserver::LocalBackend::kFeedbackAddress;
        if (helpCentreAddress.empty())
            helpCentreAddress = server->BaseUrl() + devserver::LocalBackend::kHelpCentrePath;
        if (!backend->StateNotice().empty())
            err << "voxla: " << backend->StateNotice() << "\n";
        out << "Local backend at " << server->BaseUrl() << "\n";
    }

    engine::ApplicationInfo info;
    info.version = VOXLA_VERSION;
    info.platform = engine::RuntimePlatform::LinuxPlayer;
    info.persistentDataPath = paths.dataFolder;
    info.commandLineArgs = _options.args;
    int status = 0;
    {
        engine::Engine engine(nullptr, info);
        platform::Device device(paths.preferenceFile);
        if (auto loaded =
                LocalizationResources::LoadFolder(device.localization(), VOXLA_RESOURCES_DIR "/localization");
            !loaded)
            err << "voxla: the interface texts could not be loaded: " << loaded.error() << "\n";
        platform::Reachability reachability;
        platform::RemoteConfig remoteConfig(paths.dataFolder);
        platform::AnalyticsSdk analytics(paths.dataFolder, _configuration.analyticsKey);
        // The native share sheet for texts (mission messages); `intents` lists what it was handed.
        platform::ShareSheet shareSheet;
        // The system's handlers of web and "mailto:" links; `intents` lists what they opened.
        platform::UrlHandler urlHandler;

        SceneTable::RegisterScenes(
            SceneSetup{api, _configuration.userMetadataClaim, feedbackAddress, helpCentreAddress});
        engine::SceneManager::LoadScene(SceneNames::Start);

        RealTimeLoop loop(engine, device);
        DeviceConsole console(loop, log, out);
        std::unique_ptr<WindowHost> window;
        std::string noWindow;
        if (_options.window && !(window = WindowHost::Open(loop, console, noWindow))) {
            err << "voxla: " << noWindow << "\n";
            status = 1;
        } else {
            if (window && !window->soundError().empty())
                err << "voxla: " << window->soundError() << "\n";
            console.SetRunsWithoutInput(window != nullptr);
            status = _options.scriptFile.empty() ? console.RunInteractive()
                                                 : console.RunScript(_options.scriptFile);
        }
        if (status != 0) {
            for (const engine::LogEntry& e : log.Last(10))
                err << "  " << engine::LogTypeName(e.type) << ": " << e.message << "\n";
        }
        engine.Quit();
    }
    if (server)
        server->Stop();
    return status;
}
