#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// The server side of a test: one listening socket on 127.0.0.1 with a port chosen at run time,
// and blocking reads with a time-out.
class LoopbackPeer {
public:
    LoopbackPeer()
    {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(_listen, 4) != 0)
            throw std::runtime_error("cannot listen");
        socklen_t len = sizeof sa;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&sa), &len);
        _port = ntohs(sa.sin_port);
    }
    ~LoopbackPeer()
    {
        Close();
        ::close(_listen);
    }

    int port() const { return _port; }

    bool Accept(int timeoutMs = 5000)
    {
        pollfd p{_listen, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        _conn = ::accept(_listen, nullptr, nullptr);
        return _conn >= 0;
    }
    void Close()
    {
        if (_conn >= 0)
            ::close(_conn);
        _conn = -1;
    }
    void Write(const std::vector<uint8_t>& bytes) { [[maybe_unused]] auto n = ::send(_conn, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // Exactly n bytes, or fewer on time-out or close.
    std::vector<uint8_t> Read(size_t n, int timeoutMs = 5000)
    {
        std::vector<uint8_t> out;
        while (out.size() < n) {
            pollfd p{_conn, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                break;
            uint8_t buf[4096];
            ssize_t got = ::recv(_conn, buf, std::min(sizeof buf, n - out.size()), 0);
            if (got <= 0)
                break;
            out.insert(out.end(), buf, buf + got);
        }
        return out;
    }
    // One whole data frame (header included).
    std::vector<uint8_t> ReadFrame()
    {
        auto header = Read(6);
        if (header.size() < 6)
            return header;
        uint32_t len = header[2] | header[3] << 8 | header[4] << 16 | uint32_t(header[5]) << 24;
        auto body = Read(len);
        header.insert(header.end(), body.begin(), body.end());
        return header;
    }
    // True when the client closed its side (a read gives end of stream).
    bool ClosedByClient(int timeoutMs = 5000)
    {
        pollfd p{_conn, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        uint8_t b;
        return ::recv(_conn, &b, 1, 0) == 0;
    }

private:
    int _listen{-1};
    int _conn{-1};
    int _port{0};
};
