/*
 * Checks JsonClient from address and header building up to whole exchanges with a local server. A
 * request goes out through the shared HttpClient, and its callback, holding either an error, a
 * result or neither, is run by MainThreadQueue on the main loop. The fixture therefore starts the
 * server and adds the queue before any client is used. Tests hand over a Received value through
 * Into, call PumpUntil, and read the value afterwards; wrong use shows as an exception from the
 * call itself.
 */
#include "devserver/DevServer.h"
#include "engine/testing/TestDriver.h"
#include "helpernet/JsonClient.h"
#include "helpernet/MainThreadQueue.h"
#include "platform/http/HttpClient.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace ZarvoHelper;
using namespace ZarvoHelper::Net;
using engine::testing::TestDriver;

namespace {

struct Score {
    std::string Name;
    int32_t Points{0};
    // The record lists the fields that go into the JSON, in this order; the bodies compared
    // further down depend on it.
    VOXLA_RECORD(Score, VOXLA_FIELD(Name), VOXLA_FIELD(Points))
};

// What one callback received, and whether it ran on the main loop.
template <class T> struct Received {
    // A count rather than a flag, so that a callback run twice is noticed.
    int calls{0};
    bool onLoop{false};
    std::optional<NetError> error;
    std::optional<T> result;
};

class JsonClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        engine::GameObject::Create("Queue")->AddComponent<MainThreadQueue>();
    }

    JsonClient Client() const { return JsonClient(server.BaseUrl() + "api"); }

    template <class T> Callback<NetError, T> Into(Received<T>& into)
    {
        // The callback writes through a reference, so the Received value has to live until the
        // answer has come; tests declare it before the request and pump before leaving.
        return [&into, this](std::optional<NetError> e, std::optional<T> r) {
            ++into.calls;
            into.onLoop = driver.engine().inFrame();
            into.error = std::move(e);
            into.result = std::move(r);
        };
    }

    // Frames run at once under the driver, so the wait is bounded in real time.
    bool PumpUntil(const std::function<bool()>& done)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            // Both calls are needed in each round: Poll moves the network exchange on, and Step
            // runs the frame in which the queue hands the answer over.
            platform::http::HttpClient::Current().Poll(5);
            driver.Step();
        }
        // A few more frames: a second call would show here.
        for (int i = 0; i < 3; ++i)
            driver.Step();
        return true;
    }

    devserver::DevServer server;
    TestDriver driver;
};

} // namespace

TEST(JsonClientUrls, PrefixJoiningAndHeaders)
{
    struct Case {
        std::string prefix, url, expected;
    };
    // One slash is put between prefix and address, and not doubled. An address that begins with a
    // slash replaces the whole prefix, and an empty one gives the prefix unchanged.
    for (const Case& c : std::vector<Case>{{"a/b", "c", "a/b/c"},
                                           {"a/b/", "c", "a/b/c"},
                                           {"a/b", "/c", "/c"},
                                           {"a/b", "", "a/b"},
                                           {"", "x/y", "x/y"}})
        EXPECT_EQ(JsonClient(c.prefix).RequestUrl(c.url), c.expected) << c.prefix << " + " << c.url;

    using H = std::vector<std::pair<std::string, std::string>>;
    JsonClient client;
    // Without a token there is no Authorization header at all, and a GET carries no override
    // either.
    EXPECT_EQ(client.RequestHeaders(JsonClient::HttpMethod::GET), (H{{"Content-Type", "application/json"}}));
    client.AuthorizationToken = "Bearer t0k";
    EXPECT_EQ(client.RequestHeaders(JsonClient::HttpMethod::DELETE),
              (H{{"Content-Type", "application/json"},
                 {"Authorization", "Bearer t0k"},
                 {"X-HTTP-Method-Override", "DELETE"}}));
    // The override is the last header, which is why back() finds it.
    EXPECT_EQ(client.RequestHeaders(JsonClient::HttpMethod::PATCH).back().second, "PATCH");
    EXPECT_EQ(client.ContentType(), "application/json");
}

TEST_F(JsonClientTest, GetMapsTheAnswerOnTheMainLoop)
{
    server.Route("GET", "/api/scores/1", [](const devserver::Request&) {
        // The answer differs from Score on purpose: "name" is in lower case, Points is a text and
        // "extra" has no field. The mapping has to ignore case, turn "12" into 12 and skip what it
        // does not know.
        return devserver::Response::Json(R"({"name":"Kim","Points":"12","extra":true})");
    });
    JsonClient client = Client();
    client.AuthorizationToken = "abc";
    Received<Score> got;
    client.Get<Score>("scores/1", Into(got));
    EXPECT_EQ(got.calls, 0) << "the call returns before the answer";
    ASSERT_TRUE(PumpUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.calls, 1);
    EXPECT_TRUE(got.onLoop);
    EXPECT_FALSE(got.error);
    ASSERT_TRUE(got.result);
    EXPECT_EQ(got.result->Name, "Kim");
    EXPECT_EQ(got.result->Points, 12);

    auto seen = server.Requests("GET", "/api/scores/1");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
    // The token is sent exactly as set; no scheme such as "Bearer" is put before it.
    EXPECT_EQ(seen[0].Header("Authorization"), "abc");
    EXPECT_FALSE(seen[0].Header("X-HTTP-Method-Override"));
}

TEST_F(JsonClientTest, MethodsGoOutAsThemselvesWithTheirBodies)
{
    for (const char* method : {"POST", "PUT"})
        server.Route(method, "/api/scores",
                     [](const devserver::Request&) { return devserver::Response::Json(""); });
    JsonClient client = Client();
    Score score{"Ann", 3};
    Received<JsonValue> put, putEmpty, post, postEmpty;
    // All four requests are started before the first pump, so they are under way together and
    // their answers may come in any order.
    client.Put<JsonValue>("scores", score, Into(put));
    client.Put<JsonValue>("scores", Into(putEmpty));
    client.Post<JsonValue>("scores", score, Into(post));
    client.Post<JsonValue>("scores", Into(postEmpty));
    ASSERT_TRUE(PumpUntil([&] { return put.calls && putEmpty.calls && post.calls && postEmpty.calls; }));
    for (auto* r : {&put, &putEmpty, &post, &postEmpty}) {
        EXPECT_EQ(r->calls, 1);
        // An empty answer gives neither error nor result.
        EXPECT_FALSE(r->error);
        EXPECT_FALSE(r->result);
    }

    auto puts = server.Requests("PUT", "/api/scores");
    ASSERT_EQ(puts.size(), 2u);
    // The override header is added even though the request already goes out as a real PUT.
    for (const auto& r : puts)
        EXPECT_EQ(r.Header("X-HTTP-Method-Override"), "PUT");
    // Arrival order is not fixed, so the bodies are compared as multisets: one empty, from the
    // call without a value, and one with the score.
    std::multiset<std::string> putBodies{puts[0].body, puts[1].body};
    EXPECT_EQ(putBodies, (std::multiset<std::string>{"", R"({"Name":"Ann","Points":3})"}));
    auto posts = server.Requests("POST", "/api/scores");
    ASSERT_EQ(posts.size(), 2u);
    std::multiset<std::string> postBodies{posts[0].body, posts[1].body};
    EXPECT_EQ(postBodies, (std::multiset<std::string>{"", R"({"Name":"Ann","Points":3})"}));
    EXPECT_TRUE(server.Requests("GET", "/api/scores").empty());
}

TEST_F(JsonClientTest, FailuresReachTheCallbackAsNetErrors)
{
    server.Route("GET", "/api/bad",
                 [](const devserver::Request&) { return devserver::Response::Json(R"({"a":"open)"); });
    server.Route("GET", "/api/long", [](const devserver::Request&) {
        return devserver::Response::Json("[\"" + std::string(5000, 'x'));
    });
    server.Route("GET", "/api/missing",
                 [](const devserver::Request&) { return devserver::Response::Json(R"({"secret":1})", 404); });
    server.Route("POST", "/api/fail",
                 [](const devserver::Request&) { return devserver::Response::Json("", 500); });

    JsonClient client = Client();
    Received<Score> bad, longBody, missing;
    NetError postError;
    int postCalls = 0;
    client.Get<Score>("bad", Into(bad));
    client.Get<Score>("long", Into(longBody));
    client.Get<Score>("missing", Into(missing));
    // This overload has no result type: its callback receives the error alone.
    client.Post("fail", Score{}, Callback<NetError>([&](std::optional<NetError> e) {
                    ++postCalls;
                    postError = e.value_or(NetError());
                }));
    Received<Score> refused;
    // The client is a temporary and is gone when this statement ends, yet the callback must still
    // arrive; a request does not rely on its client staying alive.
    JsonClient("http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()))
        .Get<Score>("x", Into(refused));
    ASSERT_TRUE(PumpUntil(
        [&] { return bad.calls && longBody.calls && missing.calls && postCalls && refused.calls; }));

    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->code, "unknown");
    // A parse failure carries the general code "unknown" and quotes the body, so the message is
    // the only way to tell it from an HTTP failure.
    EXPECT_EQ(bad.error->message, R"(invalid body: {"a":"open)");
    EXPECT_FALSE(bad.result);
    // A long body is quoted in part only.
    ASSERT_TRUE(longBody.error);
    // Over 5000 bytes came in; the limit of 400 covers the opening words and the quoted part
    // together.
    EXPECT_LT(longBody.error->message->size(), 400u);
    EXPECT_TRUE(longBody.error->message->starts_with("invalid body: [\"xxx"));
    // An HTTP error status gives the facility's text; the body is not read.
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code, "unknown");
    // Comparing the whole message also shows that nothing of the 404's JSON body got into it.
    EXPECT_EQ(missing.error->message, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(postCalls, 1);
    EXPECT_EQ(postError.message, "HTTP/1.1 500 Internal Server Error");
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, "unknown");
    EXPECT_FALSE(refused.error->message->empty());
    for (auto* r : {&bad, &longBody, &missing, &refused})
        EXPECT_EQ(r->calls, 1);
}

TEST(JsonClientWithoutQueue, RefusesToStart)
{
    TestDriver driver;
    JsonClient client("http://127.0.0.1:1/");
    // The missing queue is reported by throwing at the call, not through the callback, which would
    // have no queue to run on.
    EXPECT_THROW(client.Get<Score>("x", [](std::optional<NetError>, std::optional<Score>) {}),
                 std::logic_error);
    // With the queue in place, the two refusals below can only come from their own checks: a null
    // callback and a token that is not a valid header value.
    engine::GameObject::Create("Queue")->AddComponent<MainThreadQueue>();
    EXPECT_THROW(client.Get<Score>("x", nullptr), std::invalid_argument);
    // A line break would end the Authorization line early and turn the rest into a header of its
    // own, so the call throws before anything is sent.
    client.AuthorizationToken = "a\r\nX-Injected: 1";
    EXPECT_THROW(client.Get<Score>("x", [](std::optional<NetError>, std::optional<Score>) {}),
                 std::invalid_argument);
}
