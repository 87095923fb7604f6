/*
 * Serves HTTP on the loopback address from registered routes, stored blobs and prefix routes, with
 * injectable faults, and keeps a log of what was asked. The library passes every GET, POST, PUT,
 * PATCH and DELETE to Impl::Handle, which logs the request and picks its answer under the mutex,
 * then sleeps, asks the gate and runs the handler without it. Handlers can therefore call back
 * into the server, and a slow one does not block the others. Reserve may fix the port before Start
 * binds it. Stop sets a flag that ends waiting requests, then joins the listening thread.
 */
#include "devserver/DevServer.h"

#include "devserver/HttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <httplib.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace devserver {

namespace {

constexpr const char* kLoopback = "127.0.0.1";

struct StoredBlob {
    std::string bytes;
    std::string contentType;
};

// A fault with the number of requests it has hit. A negative times never runs out, and zero never
// fires.
struct ActiveFault {
    Fault fault;
    int used{0};
};

// Splits the raw target at the first '?': "/a?b=1" gives path "/a" and query "b=1". The path is
// not decoded here, so routes, blobs and faults must be registered in the form the client sends.
Request ToRequest(const httplib::Request& in)
{
    Request r;
    r.method = in.method;
    r.target = in.target;
    auto q = in.target.find('?');
    r.path = in.target.substr(0, q);
    r.query = q == std::string::npos ? std::string() : in.target.substr(q + 1);
    for (const auto& [n, v] : in.headers)
        r.headers.emplace_back(n, v);
    r.body = in.body;
    for (const auto& [n, v] : in.params)
        r.params.emplace(n, v);
    return r;
}

// One lookup key such as "GET /a", shared by routes and faults, so both must be given the same
// method spelling and a path without its query.
std::string Key(const std::string& method, const std::string& path)
{
    return method + " " + path;
}

} // namespace

struct DevServer::Impl {
    HttpServer server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int reserved{-1}; // a bound socket that does not listen, holding the port until Start

    mutable std::mutex mutex;
    std::map<std::string, Handler> routes;
    // Searched in order of registration and the first match wins, so a longer prefix must be
    // registered before a shorter one that covers it.
    std::vector<std::tuple<std::string, std::string, Handler>> prefixRoutes;
    std::map<std::string, StoredBlob> blobs;
    std::map<std::string, ActiveFault> faults;
    std::vector<Request> log;
    uint64_t generation{0}; // moves on when the log is cleared
    DevServer::Gate gate;

    // Sleeps in small steps so that Stop never waits for a long delay.
    void Wait(double seconds, bool forever)
    {
        // When forever is set the deadline is ignored and only stopping ends the loop.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!stopping.load() && (forever || std::chrono::steady_clock::now() < until))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void Handle(const httplib::Request& in, httplib::Response& out)
    {
        Request req = ToRequest(in);
        size_t logged = 0;
        uint64_t logGeneration = 0;
        std::optional<Fault> fault;
        Handler handler;
        DevServer::Gate gateCopy;
        // Points at blobCopy when a blob matched and stays null otherwise. The copy is made under
        // the lock, so replacing the blob later cannot change an answer in progress.
        const StoredBlob* blob = nullptr;
        StoredBlob blobCopy;
        {
            std::lock_guard lock(mutex);
            logged = log.size();
            logGeneration = generation;
            // Logged before any delay, gate or handler, so a request that never gets an answer
            // still shows up in Requests.
            log.push_back(req);
            auto key = Key(req.method, req.path);
            if (auto it = faults.find(key); it != faults.end()) {
                ActiveFault& f = it->second;
                // With times = 2 the first two requests find used at 0 and 1 and are hit; the
                // third finds 2 and is answered normally.
                if (f.fault.times < 0 || f.used < f.fault.times) {
                    ++f.used;
                    fault = f.fault;
                }
            }
            gateCopy = gate;
            // An exact route comes first, then a blob for GET, then the prefixes, so a blob can
            // sit under a prefix that a handler serves.
            if (auto it = routes.find(key); it != routes.end()) {
                handler = it->second;
            } else if (auto b = blobs.find(req.path); b != blobs.end() && req.method == "GET") {
                blobCopy = b->second;
                blob = &blobCopy;
            } else {
                for (const auto& [method, prefix, h] : prefixRoutes)
                    if (method == req.method && req.path.starts_with(prefix)) {
                        handler = h;
                        break;
                    }
            }
        }

        if (fault && (fault->delaySeconds > 0 || fault->neverAnswer))
            Wait(fault->delaySeconds, fault->neverAnswer);
        // Reached by a request whose wait was cut short by Stop, including one with neverAnswer.
        // It returns before the log entry is marked as answered.
        if (stopping.load()) {
            out.status = 503;
            return;
        }

        Response res;
        bool ranged = false;
        std::optional<Response> refused;
        // An injected status wins over the gate, which is then not asked. A fault that only delays
        // or breaks the body still passes through it.
        if (!(fault && fault->status) && gateCopy)
            refused = gateCopy(req);
        if (fault && fault->status) {
            res = Response{*fault->status, fault->body, fault->contentType, {}};
        } else if (refused) {
            res = std::move(*refused);
        } else if (blob) {
            // Status 0 leaves the choice to the library, which is needed for a ranged answer to
            // become 206; the other branches set a status of their own.
            res = Response{0, blob->bytes, blob->contentType, {{"Accept-Ranges", "bytes"}}};
            ranged = !in.ranges.empty();
            if (ranged && fault && fault->ignoreRange) {
                res.status = 200;
                ranged = false;
            } else if (ranged) {
                auto first = in.ranges.front().first;
                if (first >= static_cast<ssize_t>(blob->bytes.size())) {
                    res = Response{416,
                                   "",
                                   "text/plain",
                                   {{"Content-Range", "bytes */" + std::to_string(blob->bytes.size())}}};
                    ranged = false;
                }
            } else {
                res.status = 200;
            }
        } else if (handler) {
            try {
                res = handler(req);
            } catch (const std::exception& e) {
                // An exception from a handler becomes a 500 with its message, so the request is
                // still marked as answered and the client sees the cause.
                res = Response::Text(std::string("handler failed: ") + e.what(), 500);
            }
        } else {
            res = Response::Json(R"({"message":"Not found"})", 404);
        }
        {
            std::lock_guard lock(mutex);
            // The index is only good for the log it was taken from. If ClearRequests ran
            // meanwhile, the same index may belong to a newer request, so the mark is dropped.
            if (generation == logGeneration && logged < log.size()) {
                log[logged].answered = true;
                log[logged].logNote = res.logNote;
            }
        }

        if (!ranged) {
            // The library cuts every answer to a requested range on its own; only an honoured
            // blob range may be cut. The request object is the library's own non-const local.
            const_cast<httplib::Request&>(in).ranges.clear();
        }
        if (res.status != 0)
            out.status = res.status;
        for (const auto& [n, v] : res.headers)
            out.set_header(n, v);

        if (fault && (fault->dropAfterBytes || fault->stallAfterBytes)) {
            // Announce the whole length, send part of it, then close (a broken download) or
            // hold the connection (a download standing still).
            auto body = std::make_shared<std::string>(std::move(res.body));
            // If both limits are set, dropping wins.
            const bool stall = !fault->dropAfterBytes;
            size_t limit = stall ? *fault->stallAfterBytes : *fault->dropAfterBytes;
            // The library calls this after Handle has returned, so the body is shared rather than
            // a local. With 1000 bytes and a limit of 300, the first call writes 300 and returns
            // false, which ends the connection short of the announced length. A limit above the
            // body size lets all of it through. The offset counts from the start of the body, for
            // a ranged answer too.
            out.set_content_provider(
                body->size(), res.contentType,
                [this, body, limit, stall](size_t offset, size_t length, httplib::DataSink& sink) {
                    if (offset < limit) {
                        size_t n = std::min(length, limit - offset);
                        sink.write(body->data() + offset, n);
                        if (offset + n < limit)
                            return true;
                    }
                    if (stall)
                        Wait(0, true);
                    return false;
                });
            return;
        }
        if (ranged) {
            // Let the server cut the range, so Content-Range and 206 come out right.
            auto body = std::make_shared<std::string>(std::move(res.body));
            out.set_content_provider(body->size(), res.contentType,
                                     [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // The library asks only for the requested part:
                                         // "bytes=10-19" arrives as offset 10 and length 10.
                                         sink.write(body->data() + offset, length);
                                         return true;
                                     });
            return;
        }
        out.set_content(res.body, res.contentType);
    }
};

DevServer::DevServer() : _impl(std::make_unique<Impl>())
{
    // The lambda keeps this, so the object must stay at its address while the server runs.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { _impl->Handle(req, res); };
    // An answer's head and body leave at once, as a production server sends them: otherwise a
    // small answer on a kept connection waits for the client's delayed acknowledgement (40 ms).
    _impl->server.set_tcp_nodelay(true);
    // One pattern takes every path and Handle does the matching, so unknown paths are logged as
    // well and routes can be added while the server runs.
    const char* any = R"(/.*)";
    _impl->server.Get(any, handler);
    _impl->server.Post(any, handler);
    _impl->server.Put(any, handler);
    _impl->server.Patch(any, handler);
    _impl->server.Delete(any, handler);
}

DevServer::~DevServer()
{
    // Destroying a thread that is still joinable would terminate the program.
    Stop();
}

// Holds a port before the server starts. Port 0 lets the system choose one, and getsockname reads
// back which it was.
int DevServer::Reserve(int port)
{
    if (_impl->thread.joinable() || _impl->reserved >= 0)
        throw std::logic_error("The server has its port already");
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("Cannot open a socket");
    // The server's own socket binds the same port beside it (the library's socket allows port
    // reuse, and this one never listens), so the port is never free for someone else in between.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("Cannot bind 127.0.0.1:" + std::to_string(port));
    }
    _impl->reserved = fd;
    // Stored already here, so BaseUrl is right before Start.
    _port = ntohs(addr.sin_port);
    return _port;
}

int DevServer::Start(int port)
{
    if (_impl->thread.joinable())
        throw std::logic_error("The server is already running");
    // A reserved port overrides the argument.
    if (_impl->reserved >= 0)
        port = _port;
    int bound = port == 0 ? _impl->server.bind_to_any_port(kLoopback)
                          : (_impl->server.bind_to_port(kLoopback, port) ? port : -1);
    // Given up only after the server has tried its own bind, and also when that bind failed.
    if (_impl->reserved >= 0) {
        ::close(_impl->reserved);
        _impl->reserved = -1;
    }
    if (bound <= 0)
        throw std::runtime_error("Cannot bind 127.0.0.1:" + std::to_string(port));
    _port = bound;
    _impl->thread = std::thread([this] { _impl->server.listen_after_bind(); });
    // A stop before the accept loop runs would be lost, so return only once it runs.
    for (int i = 0; i < 5000 && !_impl->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _port;
}

// Can be called repeatedly, and on a server that only reserved a port: once joined, the thread is
// no longer joinable and the call returns early.
void DevServer::Stop()
{
    if (_impl->reserved >= 0) {
        ::close(_impl->reserved);
        _impl->reserved = -1;
    }
    if (!_impl->thread.joinable())
        return;
    // Must come before the join, because a request held by neverAnswer or a stall leaves its wait
    // only when this is set.
    _impl->stopping = true;
    _impl->server.Stop();
    _impl->thread.join();
}

std::string DevServer::BaseUrl() const
{
    return std::string("http://") + kLoopback + ":" + std::to_string(_port) + "/";
}

// Registering the same method and path again replaces the handler.
void DevServer::Route(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(_impl->mutex);
    _impl->routes[Key(method, path)] = std::move(handler);
}

void DevServer::RoutePrefix(const std::string& method, const std::string& prefix, Handler handler)
{
    std::lock_guard lock(_impl->mutex);
    _impl->prefixRoutes.emplace_back(method, prefix, std::move(handler));
}

void DevServer::Blob(const std::string& path, std::string bytes, std::string contentType)
{
    std::lock_guard lock(_impl->mutex);
    _impl->blobs[path] = {std::move(bytes), std::move(contentType)};
}

// An empty gate turns the check off.
void DevServer::SetGate(Gate gate)
{
    std::lock_guard lock(_impl->mutex);
    _impl->gate = std::move(gate);
}

void DevServer::InjectFault(const std::string& method, const std::string& path, Fault fault)
{
    std::lock_guard lock(_impl->mutex);
    // Replaces an earlier fault on the same key and starts its count again at zero.
    _impl->faults[Key(method, path)] = ActiveFault{std::move(fault), 0};
}

// A request that has already taken its copy of a fault carries on with it.
void DevServer::ClearFaults()
{
    std::lock_guard lock(_impl->mutex);
    _impl->faults.clear();
}

// Returns a copy, so later requests do not change what the caller holds.
std::vector<Request> DevServer::Requests() const
{
    std::lock_guard lock(_impl->mutex);
    return _impl->log;
}

// Compares the path without its query, so "/a?b=1" is found under "/a".
std::vector<Request> DevServer::Requests(const std::string& method, const std::string& path) const
{
    std::lock_guard lock(_impl->mutex);
    std::vector<Request> out;
    for (const auto& r : _impl->log)
        if (r.method == method && r.path == path)
            out.push_back(r);
    return out;
}

void DevServer::ClearRequests()
{
    std::lock_guard lock(_impl->mutex);
    _impl->log.clear();
    ++_impl->generation;
}

// Lets the system pick a free port, notes its number and closes the socket, so a connection there
// is refused as long as nobody else takes the port.
int ClosedLoopbackPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("Cannot open a socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = 0;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    if (port <= 0)
        throw std::runtime_error("Cannot reserve a loopback port");
    return port;
}

} // namespace devserver
