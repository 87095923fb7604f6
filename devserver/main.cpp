// voxla-devserver: the local backend on its own, on 127.0.0.1.
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "devserver/RequestLog.h"

#include <charconv>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

// The handler only sets this flag, since very little is allowed inside a signal handler; the loop
// in main polls it and does the actual shutdown.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int)
{
    stopRequested = 1;
}

constexpr const char* kUsage =
    "usage: voxla-devserver [--port PORT] [--content DIR] [--trainee ID] [--request-log FILE]\n"
    "                      [--pad-archives N] [--state FILE]\n"
    "  --port PORT         the loopback port (default: a free one)\n"
    "  --content DIR       the sample world's sources (default: the repository's devserver/content)\n"
    "  --trainee ID        the trainee the identity service signs in (default: the pilot company's,\n"
    "                      dev-trainee; the foundation company's is dev-trainee-zh)\n"
    "  --request-log FILE  append one JSON line per request received\n"
    "  --pad-archives N    add N incompressible bytes to every archive (downloads long enough to\n"
    "                      cut, kill and resume midway)\n"
    "  --state FILE        keep what trainees do in this database across runs (default: in memory;\n"
    "                      the sample world seeds a new one)\n";

} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    std::string requestLog;
    devserver::LocalBackend::Options options;
    // Options that take a value also test i + 1 < argc, so one given last without its value
    // matches no branch and ends in the usage text with exit code 2.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--port" && i + 1 < argc) {
            std::string text = argv[++i];
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
            // from_chars stops at the first character that is no digit, so the end check is what
            // turns down "80x"; "70000" parses and then fails the range check.
            if (error != std::errc{} || end != text.data() + text.size() || port < 0 || port > 65535) {
                std::cerr << "voxla-devserver: --port needs a number from 0 to 65535\n";
                return 2;
            }
        } else if (arg == "--content" && i + 1 < argc) {
            options.contentFolder = argv[++i];
        } else if (arg == "--trainee" && i + 1 < argc) {
            options.trainee = argv[++i];
        } else if (arg == "--state" && i + 1 < argc) {
            options.stateFile = argv[++i];
        } else if (arg == "--request-log" && i + 1 < argc) {
            requestLog = argv[++i];
        } else if (arg == "--pad-archives" && i + 1 < argc) {
            std::string text = argv[++i];
            auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), options.archivePadding);
            // The app takes an archive that unpacks past 1 GiB for a bomb.
            if (error != std::errc{} || end != text.data() + text.size() ||
                options.archivePadding > (1u << 30)) {
                std::cerr << "voxla-devserver: --pad-archives needs a number of bytes up to 1073741824\n";
                return 2;
            }
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    std::ofstream log;
    if (!requestLog.empty()) {
        // Appending keeps the lines of earlier runs. A log that cannot be opened ends the program
        // before the server starts.
        log.open(requestLog, std::ios::app);
        if (!log) {
            std::cerr << "voxla-devserver: cannot write " << requestLog << "\n";
            return 1;
        }
    }

    // Declared before the backend, so the backend is destroyed first and the server it was given
    // outlives it.
    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
    try {
        backend = devserver::LocalBackend::Serve(server, port, options);
    } catch (const std::exception& e) {
        std::cerr << "voxla-devserver: " << e.what() << "\n";
        return 1;
    }
    if (!backend->StateNotice().empty())
        std::cerr << "voxla-devserver: " << backend->StateNotice() << "\n";
    // std::endl flushes, so a program reading this through a pipe gets the address at once.
    std::cout << "voxla-devserver listening on " << server.BaseUrl() << " (trainee " << backend->TraineeId()
              << ")" << std::endl;
    // Installed only after Serve has returned; until then either signal ends the process in the
    // default way.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The server records every request; they go to the log file in arrival order once answered,
    // with what their handler noted.
    size_t written = 0;
    // Continues at the first request not yet logged and stops at the first unanswered one, which
    // keeps arrival order. With requests 0 and 2 answered and 1 still open, it writes 0 and holds
    // 2 back until 1 is done. With all set it waits for none.
    auto flush = [&](bool all) {
        if (!log.is_open())
            return;
        auto requests = server.Requests();
        for (; written < requests.size() && (all || requests[written].answered); ++written)
            log << devserver::RequestLog::Line(requests[written]) << "\n";
        log.flush();
    };
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        flush(false);
    }
    // The last pass comes after Stop and takes unanswered requests too, so one that never finished
    // does not keep those behind it out of the log.
    server.Stop();
    flush(true);
    return 0;
}
