#pragma once

// The built `voxla` app run on a console script against a local backend in this process: each
// line it prints, with the time it arrived, and the app's process id for reading its CPU time.

#include "BenchSupport.h"
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// CPU seconds of a process so far, from the scheduler's per-thread counts (nanoseconds): all its
// threads, or only its main thread.
inline double ProcessCpuSeconds(pid_t pid, bool mainThreadOnly)
{
    auto read = [](const std::filesystem::path& file) {
        double nanoseconds = 0;
        std::ifstream(file) >> nanoseconds;
        return nanoseconds / 1e9;
    };
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    if (mainThreadOnly)
        return read(tasks / std::to_string(pid) / "schedstat");
    double seconds = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec))
        seconds += read(task.path() / "schedstat");
    return seconds;
}

class AppSession {
public:
    using Clock = std::chrono::steady_clock;

    // A local backend for `trainee` (empty: the world's default) and a configuration file naming it.
    explicit AppSession(const std::string& trainee = {})
        : _folder(std::filesystem::temp_directory_path() / ("voxla-app-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        devserver::LocalBackend::Options options;
        options.trainee = trainee;
        _backend = devserver::LocalBackend::Serve(_server, 0, options);
        const std::string base = _server.BaseUrl();
        nlohmann::json endpoint = {
            {"_auth0Domain", base},
            {"_loginUri", base + "authorize?response_type=code&client_id=" + options.identity.clientId +
                              "&redirect_uri=voxla://auth/callback&audience=" + base +
                              "&scope=openid profile email offline_access"},
            {"_redirectUri", "voxla://auth/callback"},
            {"EN_APIDomain", base},
            {"ZH_APIDomain", base}};
        nlohmann::json settings = {{"clientId", options.identity.clientId},
                                   {"clientSecret", options.identity.clientSecret},
                                   {"archivePassword", options.archivePassword}};
        std::ofstream(config()) << nlohmann::json{{"endpoint", endpoint}, {"settings", settings}}.dump(2);
    }
    ~AppSession()
    {
        _server.Stop();
        std::filesystem::remove_all(_folder);
    }

    const std::filesystem::path& folder() const { return _folder; }
    std::filesystem::path config() const { return _folder / "config.json"; }
    // When the last run's process was started.
    Clock::time_point started() const { return _started; }

    // Runs `binary` on `script` against the backend (or its embedded one when not
    // `againstBackend`), with the data folder `data` (a fresh one unless it is there); `line` sees
    // every printed line (without its end) with its arrival and the app's process id. False (with
    // the output on stderr) when the app did not end well.
    bool Run(const std::string& binary, const std::string& script, const std::filesystem::path& data,
             const std::function<void(std::string_view line, Clock::time_point at, pid_t pid)>& line,
             bool againstBackend = true)
    {
        const std::filesystem::path scriptFile = _folder / "script.txt";
        std::ofstream(scriptFile) << script;
        std::vector<std::string> args{binary, "--data-dir", data.string(), "--script", scriptFile.string()};
        if (againstBackend)
            args.insert(args.end(), {"--config", config().string()});
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        _started = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            ::close(fds[1]);
            for (const char* name :
                 {"VOXLA_OAUTH_CLIENT_ID", "VOXLA_OAUTH_CLIENT_SECRET", "VOXLA_ARCHIVE_PASSWORD"})
                ::unsetenv(name);
            std::vector<char*> argv;
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        FILE* out = ::fdopen(fds[0], "r");
        std::string output;
        std::array<char, 8192> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), out)) {
            const auto at = Clock::now();
            std::string_view text{buffer.data()};
            if (!text.empty() && text.back() == '\n')
                text.remove_suffix(1);
            if (output.size() < 16384)
                output.append(text).append("\n");
            line(text, at, pid);
        }
        std::fclose(out);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the app did not end well:\n%s\n", output.c_str());
            return false;
        }
        return true;
    }

private:
    std::filesystem::path _folder;
    Clock::time_point _started{};
    devserver::DevServer _server;
    std::unique_ptr<devserver::LocalBackend> _backend;
};

} // namespace bench
