/*
 * Runs a real socket client against a loopback peer in the same process and compares what each
 * side receives. Socket work happens on its own thread and callbacks are handed to a
 * MainThreadQueue, so the tests step a TestDriver until the awaited callback has run. DataFrame
 * and Response build the frames that the peer sends, Rig joins driver, peer and client, and Api is
 * the object served to the peer. The tests cover requests and replies, served calls, disconnects,
 * malformed frames, failed connects and a raw text frame.
 */
#include "LoopbackPeer.h"

#include "helpernet/MainThreadQueue.h"
#include "helpernet/rpc/Encoder.h"
#include "helpernet/rpc/SocketClient.h"

#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>
#include <chrono>
#include <thread>

using namespace ZarvoHelper;
using namespace ZarvoHelper::Net;
using engine::testing::TestDriver;

namespace {

// Served to the peer: two methods answer through a callback, and one event gives no answer. The
// handlers run while the driver steps, on the test's own thread, which is why the counters are
// plain members.
struct Api {
    std::vector<std::string> events;
    int echoes{0};
    void Echo(std::string text, Callback<NetError, std::string> cb)
    {
        ++echoes;
        cb(std::nullopt, text);
    }
    // An error without a value travels as flag 1, while the value without an error from Echo
    // travels as flag 0.
    void Fail(std::string text, Callback<NetError, std::string> cb) { cb(NetError("bad", text), std::nullopt); }
    void Notify(std::string a, int b) { events.push_back(a + ":" + std::to_string(b)); }
    static void Describe(TypeBuilder<Api>& b)
    {
        b.NetMethod("Echo", &Api::Echo).NetMethod("Fail", &Api::Fail).NetEvent("Notify", &Api::Notify);
    }
};

// Frames in real time until the predicate holds: socket work runs on its own thread.
bool Until(TestDriver& driver, const std::function<bool()>& predicate, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The predicate is tested before the deadline, so a condition that already holds returns
    // without a single step.
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Callbacks queued by the socket thread run only inside a step; sleeping alone would wait
        // in vain.
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Builds one frame by leaving the first six bytes free, writing the payload and then going back to
// fill in the header. The length counts the payload alone: a payload that ends at position 8 is
// announced as 2.
template <class F> std::vector<uint8_t> DataFrame(F payload)
{
    Encoder e(10240);
    e.Seek(6);
    payload(e);
    size_t size = e.Position();
    e.Seek(0);
    e.WriteGeneralMarker(static_cast<uint32_t>(size - 6));
    // Writing the header moved the position to the front, so it goes back to the end of the
    // payload before the bytes are taken.
    e.Seek(size);
    auto w = e.Written();
    return {w.begin(), w.end()};
}

// The payload holds the sequence number being answered, then a 16-bit flag, 0 for a result and 1
// for an error, then the JSON text.
std::vector<uint8_t> Response(uint16_t seq, uint16_t flag, const std::string& json)
{
    return DataFrame([&](Encoder& e) { e.WriteApiResponseMarker(seq).WriteUInt16(flag).WriteString(json); });
}

// A driven engine with a queue object, a peer and a connected client.
struct Rig {
    // Member order matters. The peer must exist before the client asks for its port, and the
    // counters before the handlers that write to them. Destruction runs in reverse, so the
    // connections go first, then the client, then peer and driver.
    TestDriver driver;
    LoopbackPeer peer;
    SocketClient client{"127.0.0.1", peer.port()};
    int disconnected{0};
    std::vector<std::string> errors;
    engine::Connection onDisconnected = client.OnDisconnected([this] { ++disconnected; });
    engine::Connection onError = client.OnError([this](const ErrorEventArgs& e) { errors.push_back(e.Code); });

    // The body runs after the members are built, so the driver is already there when the queue
    // object is created.
    Rig() { engine::GameObject::Create("Queue")->AddComponent<MainThreadQueue>(); }

    bool Connect()
    {
        bool done = false;
        std::optional<NetError> error;
        client.Connect([&](std::optional<NetError> e) {
            done = true;
            error = e;
        });
        if (!peer.Accept())
            return false;
        // A failed connect also sets done, so the error has to be checked as well.
        return Until(driver, [&] { return done; }, 5) && !error;
    }
};

} // namespace

TEST(SocketClient, RequestResponseAndReplayedResponse)
{
    Rig rig;
    ASSERT_TRUE(rig.Connect());
    int calls = 0;
    std::optional<std::string> result;
    rig.client.Request<std::string, NetError, std::string>("Echo", std::string("hi"),
                                                           [&](std::optional<NetError> e, std::optional<std::string> r) {
                                                               ++calls;
                                                               EXPECT_FALSE(e);
                                                               result = r;
                                                           });
    auto frame = rig.peer.ReadFrame();
    // These are 22 bytes: six of header and 0x10, or 16, of payload, the same split that DataFrame
    // makes.
    std::vector<uint8_t> expected = {0x8C, 0x00, 0x10, 0x00, 0x00, 0x00, 0x97, 0x00, 0x00, 0x00, 0x04,
                                     0x00, 0x45, 0x63, 0x68, 0x6F, 0x04, 0x00, 0x22, 0x68, 0x69, 0x22};
    EXPECT_EQ(frame, expected);
    // A ping between two copies of the response, and a response for a sequence never used.
    auto bytes = Response(0, 0, "\"hi\"");
    // Copied before the ping is appended; otherwise the replay would carry the ping too.
    auto replay = bytes;
    bytes.insert(bytes.end(), {0x8D, 0x00});
    bytes.insert(bytes.end(), replay.begin(), replay.end());
    auto stray = Response(77, 0, "1");
    bytes.insert(bytes.end(), stray.begin(), stray.end());
    rig.peer.Write(bytes);
    // No step lies between the write and this read, so the ping is answered without the main loop.
    EXPECT_EQ(rig.peer.Read(2), (std::vector<uint8_t>{0x8E, 0x00}));
    ASSERT_TRUE(Until(rig.driver, [&] { return calls > 0; }, 5));
    // The extra frames give the replay and the stray response a chance to cause a second call.
    rig.driver.Steps(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, "hi");
    EXPECT_TRUE(rig.client.IsConnected());

    // Error responses map onto the error type.
    std::optional<NetError> error;
    rig.client.Request<NetError>("Other", [&](std::optional<NetError> e) { error = e; });
    rig.peer.ReadFrame();
    // The second request on a connection has sequence 1, as counting starts at 0; the other 1 is
    // the error flag.
    rig.peer.Write(Response(1, 1, R"({"code":"x","message":"y"})"));
    ASSERT_TRUE(Until(rig.driver, [&] { return error.has_value(); }, 5));
    EXPECT_EQ(error->ToString(), "code: 'x', message: 'y'");
}

TEST(SocketClient, ServesRequestsAndEventsFromThePeer)
{
    Rig rig;
    auto api = std::make_shared<Api>();
    // Registered before connecting, so the first request already finds its handler.
    rig.client.Serve(api);
    ASSERT_TRUE(rig.Connect());
    // Names match case-insensitively; a frame split inside its header still arrives whole.
    auto request = DataFrame([](Encoder& e) { e.WriteApiRequestMarker(7, "ECHO").WriteJson(std::string("yo")); });
    // The cut falls after three of the six header bytes, so the length is still incomplete when
    // the first part arrives.
    rig.peer.Write(std::vector<uint8_t>(request.begin(), request.begin() + 3));
    rig.driver.Steps(2);
    rig.peer.Write(std::vector<uint8_t>(request.begin() + 3, request.end()));
    ASSERT_TRUE(Until(rig.driver, [&] { return api->echoes == 1; }, 5));
    // The reply repeats the sequence number of the request, 7 here and 8 below, which lets the
    // peer pair them.
    EXPECT_EQ(rig.peer.ReadFrame(), Response(7, 0, "\"yo\""));

    auto fail = DataFrame([](Encoder& e) { e.WriteApiRequestMarker(8, "fail").WriteJson(std::string("no")); });
    auto event = DataFrame([](Encoder& e) { e.WriteUInt16(150).WriteString("Notify").WriteJson(std::string("a")).WriteJson(3); });
    // Both frames go out in one write, so the client may have to separate them from a single read.
    fail.insert(fail.end(), event.begin(), event.end());
    rig.peer.Write(fail);
    // Handlers run on the main loop, in arrival order.
    ASSERT_TRUE(Until(rig.driver, [&] { return !api->events.empty(); }, 5));
    EXPECT_EQ(rig.peer.ReadFrame(), Response(8, 1, R"({"code":"bad","message":"no"})"));
    EXPECT_EQ(api->events, std::vector<std::string>{"a:3"});

    // An unknown method ends the connection.
    rig.peer.Write(DataFrame([](Encoder& e) { e.WriteApiRequestMarker(9, "Nope"); }));
    // The close does not depend on the main loop, as no step has run since the write; the
    // disconnect event below does need steps.
    EXPECT_TRUE(rig.peer.ClosedByClient());
    ASSERT_TRUE(Until(rig.driver, [&] { return rig.disconnected == 1; }, 5));
}

TEST(SocketClient, DisconnectMidRequestCompletesWithError)
{
    Rig rig;
    ASSERT_TRUE(rig.Connect());
    std::optional<NetError> error;
    bool called = false;
    rig.client.Request<NetError, std::string>("Slow", [&](std::optional<NetError> e, std::optional<std::string> r) {
        called = true;
        error = e;
        EXPECT_FALSE(r);
    });
    // Reading the frame first makes sure that the request is on its way before the peer closes.
    rig.peer.ReadFrame();
    rig.peer.Close();
    ASSERT_TRUE(Until(rig.driver, [&] { return called; }, 5));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, "disconnect");
    rig.driver.Steps(3);
    EXPECT_EQ(rig.disconnected, 1);
    // Disconnecting a connection that is already gone raises no second event.
    rig.client.Disconnect();
    rig.driver.Steps(3);
    EXPECT_EQ(rig.disconnected, 1);

    // A request while not connected raises Error and still completes its callback.
    std::optional<NetError> refused;
    rig.client.Request<NetError>("Late", [&](std::optional<NetError> e) { refused = e; });
    ASSERT_TRUE(Until(rig.driver, [&] { return refused.has_value(); }, 5));
    EXPECT_EQ(refused->code, "disconnect");
    // One entry only: the request lost in flight completed its callback without raising Error, and
    // just the refused one raised it.
    EXPECT_EQ(rig.errors, std::vector<std::string>{"disconnect"});
}

TEST(SocketClient, HostileFramesEndTheConnection)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The text length says 200, but only two bytes follow it in the frame.
    auto shortText = DataFrame([](Encoder& e) { e.WriteUInt16(151).WriteUInt16(1).WriteUInt16(200).WriteUInt16(0); });
    const Case cases[] = {
        {"oversized length", {0x8C, 0x00, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"above the read buffer", {0x8C, 0x00, 0xFB, 0xFF, 0x07, 0x00}},
        {"zero length", {0x8C, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"bad marker", {0x01, 0x02}},
        {"short text", shortText},
        {"sequence past 1023", Response(1024, 0, "1")},
    };
    for (const auto& c : cases) {
        // Each case gets a new connection, because the frame before it has ended its own.
        Rig rig;
        rig.client.Serve(std::make_shared<Api>());
        ASSERT_TRUE(rig.Connect()) << c.name;
        rig.peer.Write(c.bytes);
        EXPECT_TRUE(rig.peer.ClosedByClient()) << c.name;
        EXPECT_TRUE(Until(rig.driver, [&] { return rig.disconnected == 1; }, 5)) << c.name;
    }
}

TEST(SocketClient, ConnectFailuresReachTheCallback)
{
    TestDriver driver;
    engine::GameObject::Create("Queue")->AddComponent<MainThreadQueue>();
    int port;
    {
        // Opened only to obtain a port number; after this scope nothing listens there, so
        // connecting is refused.
        LoopbackPeer closed;
        port = closed.port();
    }
    SocketClient refused("127.0.0.1", port);
    std::optional<NetError> error;
    refused.Connect([&](std::optional<NetError> e) { error = e; });
    ASSERT_TRUE(Until(driver, [&] { return error.has_value(); }, 5));
    EXPECT_EQ(error->code, "socket:connectionrefused");
    EXPECT_EQ(error->message, "Cannot connect");

    // The .invalid domain is reserved and does not resolve, so the lookup itself fails and reports
    // the general code instead of a socket one.
    SocketClient unknown("no-such-host.invalid", 1);
    std::optional<NetError> lookup;
    unknown.Connect([&](std::optional<NetError> e) { lookup = e; });
    ASSERT_TRUE(Until(driver, [&] { return lookup.has_value(); }, 10));
    EXPECT_EQ(lookup->code, "exception");
}

TEST(SocketClient, SendTextFrame)
{
    Rig rig;
    ASSERT_TRUE(rig.Connect());
    rig.client.Send(std::string_view("ok"));
    // The text goes out raw, without a length or quotes of its own: six header bytes plus two of
    // payload.
    EXPECT_EQ(rig.peer.Read(8), (std::vector<uint8_t>{0x8C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x6F, 0x6B}));
    std::vector<uint8_t> got;
    auto c = rig.client.OnReceived([&](const ReceiveEventArgs& a) { got.assign(a.Payload.begin(), a.Payload.end()); });
    rig.peer.Write(DataFrame([](Encoder& e) { e.WriteUInt16(300).WriteUInt16(42); }));
    ASSERT_TRUE(Until(rig.driver, [&] { return !got.empty(); }, 5));
    // The leading 300 is consumed before the handler is called; what remains is 42 as two bytes,
    // low byte first.
    EXPECT_EQ(got, (std::vector<uint8_t>{42, 0}));
}
