#pragma once

#include "engine/Signal.h"
#include "platform/http/Transfer.h"

#include <chrono>
#include <map>
#include <memory>

namespace platform::http {

// The one HTTP transport of an engine: a libcurl multi handle that the engine's frame loop pumps in
// its main-thread phase, so every completion arrives on the main loop and the application needs no
// threads. Each engine gets its own client on first use; it goes away with the engine.
class HttpClient {
public:
    // Exchanges that receive nothing for this long fail, so no request can hang the app forever.
    static constexpr double kDefaultStallTimeoutSeconds = 60;
    // The transport's receive buffer of a streamed download (its largest read).
    static constexpr long kStreamReceiveBufferBytes = 512 * 1024;

    // The client of the current engine, made on first use. Throws when no engine runs.
    static HttpClient& Current();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the exchange; the client keeps it alive until it ends. Throws std::invalid_argument
    // for a URL the transport will not take (only http and https are allowed).
    void Start(const std::shared_ptr<Transfer>& transfer);
    // Ends the exchange at once with the Aborted outcome; onDone is not called.
    void Cancel(Transfer& transfer);

    // Drives the transport and delivers progress and completions. The frame hook calls it.
    void Pump();
    // Waits up to the time for socket activity; the next frame's pump delivers what arrived.
    void Poll(int timeoutMs);
    // Keeps the transport receiving for the whole time, so a download runs at the network's pace
    // rather than a socket buffer per frame; a real-time loop idles here between frames. Only the
    // owners that store fragments as they come take them here; the next frame's pump runs the
    // callbacks. With `extraFd`, returns true as soon as that descriptor is readable (the
    // console's input).
    bool Service(int timeoutMs, int extraFd = -1);
    // The same up to a point in time: with nothing in flight the wait is one sleep (or one poll of
    // `extraFd`) to that point, so an idle loop wakes once a frame.
    bool Service(std::chrono::steady_clock::time_point deadline, int extraFd = -1);

    // The wait ended early because what arrived is best delivered by a frame now rather than at
    // the frame's time: a transfer ended, or a stored download's first answer came. The next pump
    // clears it.
    bool deliveryDue() const { return _deliveryDue; }

    size_t activeCount() const { return _active.size(); }
    double stallTimeoutSeconds() const { return _stallTimeout; }
    void SetStallTimeout(double seconds) { _stallTimeout = seconds; }

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    // Whether the hop the transfer is on breaks its redirect rule; marks it refused if so. The
    // transport asks before each socket opens and again before a request goes out on a reused
    // connection.
    static bool RefuseHop(Transfer& t);
    friend struct HopCheck;
    void Finish(Transfer& t, int curlCode);
    // Transfers paused because their owner has not taken their fragments go on once it has (a
    // stored download: once every whole fragment is taken).
    void ResumeDrained();
    // Hands the waiting fragments to the owners that take them between frames.
    void StoreBetweenFrames();

    void* _multi{nullptr};
    std::map<Transfer*, std::shared_ptr<Transfer>> _active;
    double _stallTimeout{kDefaultStallTimeoutSeconds};
    bool _pumping{false};
    bool _deliveryDue{false};
    engine::Connection _hook;
};

} // namespace platform::http
