#pragma once

#include <atomic>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <set>

namespace devserver {

// cpp-httplib's server with a connection loop of its own. The library waits for a connection's
// first request as briefly as between requests, so a client that is slow to send on a busy machine
// found its connection closed; and its stop waited out every idle connection's wait. Here a new
// connection may take its time, idle ones are kept a while, and Stop ends every wait at once.
class HttpServer final : public httplib::Server {
public:
    // How long a new connection may take to send its first request.
    static constexpr std::chrono::milliseconds kFirstRequestWait{15000};
    // How long a connection is kept open between requests.
    static constexpr std::chrono::milliseconds kIdleWait{5000};
    // Connections served at once: idle kept ones each hold one.
    static constexpr size_t kWorkers{32};

    HttpServer();

    // Stops accepting, then closes the connections' reading sides so that waits and stalled reads
    // end at once; answers under way are still written. Returns at once; listen_after_bind returns
    // once every connection is done.
    void Stop();

private:
    bool process_and_close_socket(socket_t sock) override;
    // True once a request's bytes (or the peer's close) can be read; false after `wait` or on stop.
    bool WaitForRequest(socket_t sock, std::chrono::milliseconds wait) const;
    bool Track(socket_t sock);
    void Forget(socket_t sock);

    std::atomic<bool> _stopping{false};
    std::mutex _mutex;
    std::set<socket_t> _connections;
};

} // namespace devserver
