// The local server's connections as a client on a loaded machine sees them: slow to send its first
// request, idle between requests, still connected when the test stops the server.
#include "devserver/DevServer.h"
#include "devserver/HttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A plain TCP connection to the server, written and read by hand.
class RawConnection {
public:
    explicit RawConnection(int port)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = _fd >= 0 && ::connect(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawConnection()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return _connected; }

    bool Send(const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads one answer whose body is `body` long: its head and body, or what came before the
    // connection closed or the time ran out.
    std::string ReadAnswer(const std::string& body, std::chrono::milliseconds timeout = 10s)
    {
        std::string in;
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (true) {
            auto head = in.find("\r\n\r\n");
            if (head != std::string::npos && in.size() >= head + 4 + body.size())
                return in;
            if (!Readable(until) || !ReadSome(in))
                return in;
        }
    }

    // True when the server has closed its side: nothing more comes, the stream ends.
    bool ClosedByServer(std::chrono::milliseconds timeout = 10s)
    {
        std::string rest;
        return Readable(std::chrono::steady_clock::now() + timeout) && !ReadSome(rest) && rest.empty();
    }

private:
    bool Readable(std::chrono::steady_clock::time_point until) const
    {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{_fd, POLLIN, 0};
        return left.count() > 0 && ::poll(&p, 1, static_cast<int>(left.count())) > 0;
    }
    bool ReadSome(std::string& into)
    {
        char buffer[4096];
        ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        into.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int _fd{-1};
    bool _connected{false};
};

std::string Get(const std::string& path, bool close = false)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + (close ? "Connection: close\r\n" : "") +
           "\r\n";
}

class DevServerConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Route("GET", "/ping",
                     [](const devserver::Request&) { return devserver::Response::Text("pong"); });
        port = server.Start();
    }

    devserver::DevServer server;
    int port{0};
};

TEST_F(DevServerConnection, AClientSlowToSendItsFirstRequestIsStillAnswered)
{
    RawConnection client(port);
    ASSERT_TRUE(client.connected());
    // A client descheduled between its connect and its send, as on a busy machine.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(client.Send(Get("/ping", true)));
    const std::string answer = client.ReadAnswer("pong");
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << "got: \"" << answer << "\"";
    EXPECT_TRUE(answer.ends_with("pong")) << answer;
}

TEST_F(DevServerConnection, AKeptConnectionAnswersAgainAfterAPauseAndStopClosesItAtOnce)
{
    RawConnection client(port);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.Send(Get("/ping")));
    ASSERT_TRUE(client.ReadAnswer("pong").ends_with("pong"));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(client.Send(Get("/ping")));
    const std::string again = client.ReadAnswer("pong");
    EXPECT_TRUE(again.starts_with("HTTP/1.1 200")) << "got: \"" << again << "\"";

    // Idle now, and one more that never sends: neither holds the stop up for its wait.
    RawConnection silent(port);
    ASSERT_TRUE(silent.connected());
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, devserver::HttpServer::kIdleWait);
    EXPECT_TRUE(client.ClosedByServer(1s));
    EXPECT_TRUE(silent.ClosedByServer(1s));
}

} // namespace
