/*
 * Checks that a connect attempt which gets no reply ends in its own state, separate from a refused
 * connection or a slow answer. SilentListener provides a local port whose queue is full, the
 * request is sent there with a short connect limit, and the driver is pumped until the callback
 * reports the end state.
 */
#include "HttpTestSupport.h"
#include "platform/http/HttpRequest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using platform::http::HttpRequest;
using platform::http::HttpRequestState;

namespace {

// A loopback listener that never accepts, with its queue filled: further connection attempts get
// no answer at all, as from a host that is down.
class SilentListener {
public:
    SilentListener()
    {
        // Binding with port 0 lets the system pick a free port, which getsockname then reads back
        // into addr; the fillers below connect to that same address.
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listener, 0);
        socklen_t len = sizeof addr;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        for (int i = 0; i < 4; ++i) {
            // Non-blocking, so that connect returns at once; a blocking one could hang the
            // constructor as soon as the queue is full.
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            _fillers.push_back(fd);
        }
    }
    // The fillers must stay open until here, since closing them earlier could free room in the
    // queue.
    ~SilentListener()
    {
        for (int fd : _fillers)
            ::close(fd);
        ::close(_listener);
    }
    int port() const { return _port; }

private:
    int _listener{-1};
    int _port{0};
    std::vector<int> _fillers;
};

} // namespace

TEST(HttpConnectTimeout, AnUnansweredConnectEndsAsConnectionTimedOut)
{
    engine::testing::TestDriver driver;
    SilentListener silent;
    HttpRequestState end = HttpRequestState::Initial;
    bool called = false;
    auto request = HttpRequest::Create("http://127.0.0.1:" + std::to_string(silent.port()) + "/ping",
                                       platform::http::HttpMethod::Get, [&](HttpRequest& r, auto*) {
                                           called = true;
                                           end = r.state();
                                       });
    // Far below the 10 seconds allowed for pumping, so the limit under test is the one that ends
    // the wait.
    request->SetConnectTimeout(0.3);
    request->Send();
    ASSERT_TRUE(http_test::PumpUntil(
        driver, [&] { return called; }, 10));
    EXPECT_EQ(end, HttpRequestState::ConnectionTimedOut);
}
