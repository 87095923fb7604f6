#pragma once

#include "devserver/ServerTypes.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

// A local HTTP server on 127.0.0.1 only: a route table, a log of every request, and faults that
// tests inject. It runs on its own threads; the app side never blocks on it.
class DevServer {
public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Holds a port of 127.0.0.1 (0 picks a free one) without listening: connecting to it is refused
    // until Start. BaseUrl is known from here, so routes that name it can be installed first and
    // no request ever meets a half-installed server. Returns the port; throws on failure.
    int Reserve(int port = 0);
    // Binds 127.0.0.1 (the reserved port, else `port`; 0 picks a free one) and serves. Returns the
    // port; throws on failure.
    int Start(int port = 0);
    void Stop();
    int port() const { return _port; }
    // "http://127.0.0.1:{port}/"
    std::string BaseUrl() const;

    // An exact path ("/v3/Users/UserInfo"), matched against the path as sent. A later route of
    // the same method and path replaces the earlier one.
    void Route(const std::string& method, const std::string& path, Handler handler);
    // Every path under the prefix, for media and similar families.
    void RoutePrefix(const std::string& method, const std::string& prefix, Handler handler);
    // A GET of a file's bytes that honours "Range: bytes=N-" (206 with Content-Range, 416 past the end).
    void Blob(const std::string& path, std::string bytes, std::string contentType);

    // Asked before any route, blob or prefix route answers: an answer given here is sent instead
    // (a refused credential, say); none lets the request through. Injected faults still come first.
    using Gate = std::function<std::optional<Response>(const Request&)>;
    void SetGate(Gate gate);

    // Faults by method and exact path; they apply before the route.
    void InjectFault(const std::string& method, const std::string& path, Fault fault);
    void ClearFaults();

    std::vector<Request> Requests() const;
    std::vector<Request> Requests(const std::string& method, const std::string& path) const;
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port{0};
};

// A loopback port with nothing listening: connecting to it is refused.
int ClosedLoopbackPort();

} // namespace devserver
