/*
 * Runs each accepted connection through its own keep-alive loop. The library hands a socket to
 * process_and_close_socket, which registers it, waits for bytes, lets process_request answer
 * through a buffered stream, and repeats until the request count runs out, a wait fails or the
 * connection closes. The workers and the caller of Stop share a stop flag and a set of open
 * sockets. Stop raises the flag before it takes the mutex, so a socket is either in the set when
 * Stop walks it or is refused by Track.
 */
#include "devserver/HttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace devserver {

namespace {

// How often a waiting connection looks at the stop flag.
constexpr int kStopCheckMs = 20;

// Drops what is below a millisecond: 5 s and 250000 us give 5250, while 999 us alone give 0, which
// makes poll return at once.
int Milliseconds(time_t sec, time_t usec)
{
    return static_cast<int>(sec * 1000 + usec / 1000);
}

// Waits for the socket to be ready; EINTR does not end the wait early.
int PollFor(socket_t sock, short events, int timeoutMs)
{
    // The result is positive when ready, 0 on time-out and negative on error. poll also reports a
    // hang-up or socket error as ready, and the next read or write then finds it.
    pollfd p{sock, events, 0};
    int ready;
    do
        ready = ::poll(&p, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready;
}

// Leaves ip and port as the caller set them when the lookup fails or the address is not IPv4.
void AddressOf(bool peer, socket_t sock, std::string& ip, int& port)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    int got = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                   : ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    if (got != 0 || addr.ss_family != AF_INET)
        return;
    const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
    char text[INET_ADDRSTRLEN]{};
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
        ip = text;
        port = ntohs(in->sin_port);
    }
}

// One accepted connection as the library's request parser reads it: buffered, since the parser
// reads the head a byte at a time, and bounded by the server's read and write time-outs.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, int readTimeoutMs, int writeTimeoutMs)
        : _sock{sock}, _readTimeoutMs{readTimeoutMs}, _writeTimeoutMs{writeTimeoutMs}
    {}

    bool buffered() const { return _begin < _end; }

    bool is_readable() const override { return buffered() || PollFor(_sock, POLLIN, _readTimeoutMs) > 0; }
    bool is_writable() const override { return PollFor(_sock, POLLOUT, _writeTimeoutMs) > 0; }

    ssize_t read(char* ptr, size_t size) override
    {
        if (!buffered()) {
            if (!is_readable())
                return -1;
            // Only an empty buffer reaches the socket. The 0 of a closed peer and the negative
            // value of an error pass to the caller unchanged, and the buffer stays empty.
            ssize_t n = Receive(_buffer, sizeof _buffer);
            if (n <= 0)
                return n;
            _begin = 0;
            _end = static_cast<size_t>(n);
        }
        // May give less than asked: with 40 bytes buffered, a read of 100 returns 40 and the
        // caller reads again.
        size_t n = std::min(size, _end - _begin);
        std::memcpy(ptr, _buffer + _begin, n);
        _begin += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n;
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // could end the process.
        do
            n = ::send(_sock, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        AddressOf(true, _sock, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        AddressOf(false, _sock, ip, port);
    }
    socket_t socket() const override { return _sock; }

private:
    ssize_t Receive(char* into, size_t size)
    {
        ssize_t n;
        do
            n = ::recv(_sock, into, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }

    socket_t _sock;
    int _readTimeoutMs;
    int _writeTimeoutMs;
    char _buffer[16384];
    size_t _begin{0};
    size_t _end{0};
};

} // namespace

HttpServer::HttpServer()
{
    new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
}

void HttpServer::Stop()
{
    _stopping = true;
    stop();
    std::lock_guard lock(_mutex);
    for (socket_t sock : _connections)
        ::shutdown(sock, SHUT_RD);
}

bool HttpServer::Track(socket_t sock)
{
    std::lock_guard lock(_mutex);
    if (_stopping)
        return false;
    _connections.insert(sock);
    return true;
}

void HttpServer::Forget(socket_t sock)
{
    // Under the lock, so that Stop never shuts a number down that has been closed and reused.
    std::lock_guard lock(_mutex);
    _connections.erase(sock);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

bool HttpServer::WaitForRequest(socket_t sock, std::chrono::milliseconds wait) const
{
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!_stopping) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Polls in slices of at most 20 ms so that the stop flag is seen soon; with 7 ms left the
        // slice is 7.
        int ready = PollFor(sock, POLLIN, std::min<int>(kStopCheckMs, static_cast<int>(left.count())));
        if (ready != 0)
            return ready > 0;
    }
    return false;
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    bool served = false;
    if (Track(sock)) {
        ConnectionStream stream(sock, Milliseconds(read_timeout_sec_, read_timeout_usec_),
                                Milliseconds(write_timeout_sec_, write_timeout_usec_));
        for (size_t left = keep_alive_max_count_; left > 0; --left) {
            const auto wait = left == keep_alive_max_count_ ? kFirstRequestWait : kIdleWait;
            // Bytes of a next request may already sit in the buffer, where poll cannot see them,
            // so the buffer is asked first.
            if (!stream.buffered() && !WaitForRequest(sock, wait))
                break;
            bool closed = false;
            served = process_request(stream, left == 1 || _stopping, closed, nullptr);
            if (!served || closed)
                break;
        }
    }
    // Also runs for a socket Track refused: it still has to be closed, and erasing a number that
    // is not in the set does nothing.
    Forget(sock);
    return served;
}

} // namespace devserver
